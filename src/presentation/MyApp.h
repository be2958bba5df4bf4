#pragma once
#include "logic/AppHolders.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class GamepadInput;
class HolderRegistry;
class Navigator;
class QTranslator;
class ReminderGate;

// The root view: state holders, key mapping, theme, language and direction, and the navigator
// with its named routes.
class MyApp final : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(AppServices services, QWidget *parent = nullptr);
    ~MyApp() override;

    static constexpr const char *title = "ZELKA Kids";

    const AppServices &services() const { return m_services; }
    HolderRegistry &holders() { return *m_holders; }
    Navigator *navigator() const { return m_navigator; }

    // Opens the initial route "/" and starts reading game pads (called once the window exists).
    void start();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyLocale();

    AppServices m_services;
    std::unique_ptr<HolderRegistry> m_holders;
    Navigator *m_navigator = nullptr;
    ReminderGate *m_gate = nullptr;
    QTranslator *m_qtTranslator = nullptr;
    GamepadInput *m_gamepad = nullptr;
};
