#pragma once

#include <memory>
#include <vector>

class AppContext;
class Screen;
class TFrmMain;

// The program's screens, created once in their fixed order with the main menu
// first, alive until the program ends. A screen shows another by name through
// its context (ScreenContext::showModal), which finds it in the registry every
// screen enters when it is made.
class Screens {
public:
    explicit Screens(AppContext &context);
    ~Screens();
    Screens(const Screens &) = delete;
    Screens &operator=(const Screens &) = delete;

    TFrmMain &main() const { return *m_main; }
    const std::vector<std::unique_ptr<Screen>> &all() const { return m_all; }

private:
    std::vector<std::unique_ptr<Screen>> m_all;
    TFrmMain *m_main = nullptr;
};
