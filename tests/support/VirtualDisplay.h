#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// A virtual X display of its own (Xvfb, without a window manager) for a program that a test
// starts, and keys sent to that program through the X server (xdotool), as a keyboard does.
// The display number comes from Xvfb itself, so suites running at once never share one.
class VirtualDisplay final {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;
    ~VirtualDisplay() { stop(); }

    // The programs it needs that are not installed (scripts/install-deps installs both).
    static QStringList missingPrograms();
    // False, with the reason in `error`, when the server did not come up.
    bool start(QString *error, const QString &size = QStringLiteral("1280x720"));
    void stop();
    // ":N", for the DISPLAY variable.
    QString name() const { return m_name; }
    // This environment for the application's executable on this display: `home` as its home and
    // its configuration, data and cache folders, the X platform and software OpenGL.
    QProcessEnvironment appEnvironment(const QString &home) const;

    // X key names ("Return", "Left", "Escape"), pressed and released one after another, to
    // whatever window has the focus; false when xdotool failed.
    bool keys(const QStringList &names);
    // Text typed letter by letter.
    bool type(const QString &text);

private:
    bool xdotool(const QStringList &arguments);

    QProcess m_server;
    QString m_name;
};
