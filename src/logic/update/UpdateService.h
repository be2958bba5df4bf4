#pragma once
class QObject;

// There is no update source: the button reports that this version is current and the launch
// check is silent.
class UpdateService final {
public:
    static void checkFromButton(QObject *context);
    static void checkOnLaunch(QObject *context);
    // Whether the launch check has run in this process.
    static bool launchChecked();
};
