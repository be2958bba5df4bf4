#pragma once
#include "repository/models/FamilyMember.h"

#include <QProcessEnvironment>

#include <memory>
#include <optional>

class MyApp;
class PlayerScreenBase;
class QWidget;
class TvHubScreen;
class WelcomeScreen;

// What the walks through the real shell against the demo service share: keys as the remote sends
// them, the start, pairing with the demo code, a played frame, the demo family's children.

// The environment for the real executable as a separate process: this one's, with its home and
// every folder it writes kept inside `home`.
QProcessEnvironment appEnvironment(const QString &home);

// One key as the remote sends it: to whatever has the focus (the window when nothing has).
void remote(QWidget *window, int key);

// The real shell on the current store, started and shown with its window active; null if not.
std::unique_ptr<MyApp> startedShell();

// Pairs a fresh start with the demo code and waits for the hub with the keys.
TvHubScreen *pairToHub(MyApp *app);

// A player page shows a decoded frame of its stream and has played past two seconds.
bool playsToAFrame(PlayerScreenBase *player);

// Starts the real shell on an empty store and pairs it with the demo code by keys, up to the TV hub.
std::unique_ptr<MyApp> pairedShell();

// The demo family's child of that id, as the backend sends it (the device must be paired).
std::optional<FamilyMember> demoChild(qint64 id);

// Walks the kid home's focus to a feature circle by the arrows (forward is Right in English, Left
// in Arabic) and opens it with OK, as a child does.
bool openHomeCircle(WelcomeScreen *home, int feature);
