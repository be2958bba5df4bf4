#pragma once
#include <QString>
#include <functional>
#include <memory>

// Short application sounds (chime, pop, match). Core code and screens only see this interface;
// the shell installs the real player at start, tests install a recorder, and until then every
// player made is silent.
class SoundPlayer {
public:
    using Factory = std::function<std::unique_ptr<SoundPlayer>()>;

    virtual ~SoundPlayer() = default;
    // asset: the bundled sound's name under assets/, for example "sounds/pop.wav". Returns at
    // once; nothing waits for the sound.
    virtual void play(const QString &asset) = 0;

    // A new player from the installed factory (a silent one when none is installed).
    static std::unique_ptr<SoundPlayer> create();
    // nullptr restores the silent default.
    static void setFactory(Factory factory);
};
