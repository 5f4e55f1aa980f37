#pragma once
// Named view factories: a lower part of a program asks for a view by name ("the card
// pop-up for card 3") and an upper part, which knows the class, has put the factory in.
// A name is declared once with the arguments its factory takes, so filling and asking
// cannot disagree on them:
//
//     inline constexpr engine::ViewName<int> kCardPopup{"CollectCardView"};
//     engine::ViewRegistry::set(kCardPopup, [](int id) { return CardView::create(id); });
//     engine::Node* view = engine::ViewRegistry::make(kCardPopup, 3);  // null: none
//
// Factories return what create() returns: an autoreleased node, or null. A name with no
// factory builds nothing. Main thread only.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Node;

template <class... Args>
struct ViewName {
    std::string_view name;
};

class ViewRegistry {
public:
    template <class... Args>
    using Factory = std::function<Node*(Args...)>;

    // Puts in (or, with an empty factory, takes out) the factory of `key`.
    template <class... Args>
    static void set(ViewName<Args...> key, std::type_identity_t<Factory<Args...>> factory) {
        if (factory) {
            table()[std::string(key.name)] = std::move(factory);
        } else {
            table().erase(std::string(key.name));
        }
    }

    // The view built by the factory of `key`; null without a factory.
    template <class... Args, class... Given>
    static Node* make(ViewName<Args...> key, Given&&... args) {
        auto it = table().find(std::string(key.name));
        if (it == table().end())
            return nullptr;
        const auto* f = std::any_cast<Factory<Args...>>(&it->second);
        if (!f) {
            wrongArguments(key.name);
            return nullptr;
        }
        return (*f)(std::forward<Given>(args)...);
    }

    [[nodiscard]] static bool has(std::string_view name) {
        return table().count(std::string(name)) != 0;
    }
    // Whether the factory of `name` takes exactly these arguments.
    template <class... Args>
    [[nodiscard]] static bool takes(std::string_view name) {
        auto it = table().find(name);
        return it != table().end() && std::any_cast<Factory<Args...>>(&it->second) != nullptr;
    }
    // Every name with a factory, in order (the screen gallery lists them all).
    [[nodiscard]] static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& [name, factory] : table())
            out.push_back(name);
        return out;
    }
    // Takes every factory out (a start over; the program fills the table again).
    static void clear() { table().clear(); }

private:
    static std::map<std::string, std::any, std::less<>>& table();
    static void wrongArguments(std::string_view name);
};

}  // namespace engine
