#pragma once
// A progress bar: its picture shown from the left (or right) edge up to a percent of its
// width. The percent is clamped to 0..100.

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class LoadingBar : public Node {
public:
    enum class Direction { Left, Right };  // the edge the bar grows from

    static LoadingBar* create();
    // A picture through the search paths; one that cannot be loaded gives an empty bar.
    static LoadingBar* create(const std::string& file, float percent = 0);

    void loadTexture(const std::string& file);
    void setTexture(Texture* texture);
    // Clamped to 0..100; not-a-number counts as 0.
    void setPercent(float percent);
    [[nodiscard]] float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    [[nodiscard]] Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const DrawState& state) override;
    [[nodiscard]] const char* typeName() const override { return "LoadingBar"; }

protected:
    LoadingBar();
    ~LoadingBar() override;

private:
    RefPtr<Texture> texture_;
    float percent_ = 0;
    Direction direction_ = Direction::Left;
};

}  // namespace engine
