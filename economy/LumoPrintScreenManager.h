#pragma once
// The screenshot: the background, main and UI layers drawn into one off-screen picture of
// the window's size (never the button bar or the effect layer), written once per capture as
// a PNG at the path the host gives ("getSDPictures"), and then handed to the host to save,
// share or e-mail ("savePrintScreen", "sharePrintScreen", "sendEmailPrintScreen") 0.3 s
// after the press.
//
// A request goes out only for a picture that is on disk: a host without a path, or with a
// path that is empty, relative or has a ".." part, gets nothing written and no request; a
// failed write sends nothing either (the log says why). The picture is written beside its
// place and renamed over it, so a full disk never leaves half a picture. Each press keeps
// its own action: "photo" then "email" within 0.3 s is one save and one e-mail.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/RefPtr.h"

namespace engine {
class RenderTexture;
}

namespace lumo {

class LumoPrintScreenManager {
public:
    enum Mode : int32_t { kNoMode = 0, kSave = 1, kShare = 2, kEmail = 3 };
    static constexpr float kRequestDelay = 0.3f;  // seconds from the press to the request

    static LumoPrintScreenManager* getInstance();

    // Captures the three layers into the capture picture (made on first use at the window's
    // size, made again when the window's size changed) and clears the written flag. Null
    // only when no picture can be made.
    engine::RenderTexture* printScreen();

    void savePrintScreen();       // mode save
    void sharePrintScreen();      // mode share
    void sendEmailPrintScreen();  // mode e-mail
    // Writes the capture if this capture is not on disk yet, then asks the host, after
    // kRequestDelay, for what the current mode says.
    void beginSavePrintScreen();
    // Asks the host at once for what the current mode says (nothing for another mode).
    void savePrintScreening();

    // Whether the path the host gave may be written: absolute, with no "." or ".." part.
    static bool isUsablePicturePath(std::string_view path);

    [[nodiscard]] bool getIsWritten() const { return written_; }
    [[nodiscard]] int32_t getMode() const { return mode_; }
    [[nodiscard]] const std::string& getWrittenPath() const { return writtenPath_; }
    [[nodiscard]] engine::RenderTexture* getTexture() const { return texture_.get(); }

private:
    LumoPrintScreenManager() = default;
    void reset();
    // Writes the capture to the host's path; false (and logged) when it is not on disk.
    bool writeCapture();
    static void request(int32_t mode);

    engine::RefPtr<engine::RenderTexture> texture_;
    bool written_ = false;
    int32_t mode_ = kNoMode;
    std::string writtenPath_;
};

}  // namespace lumo
