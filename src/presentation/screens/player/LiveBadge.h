#pragma once
#include <QLabel>

// The red "live" tag beside a channel's name, in the live player and the live full-screen
// controls; the owner sets its text (and sets it again when the language changes).
class LiveBadge final : public QLabel {
    Q_OBJECT
public:
    explicit LiveBadge(QWidget *parent = nullptr);
};
