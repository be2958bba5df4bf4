#pragma once
#include <QObject>
#include <QPointer>

class QScrollBar;
class QVariantAnimation;

// An animated scroll of one scroll bar (a details page's body or one of its horizontal lists):
// to an offset clamped to the bar's range, with an ease-out curve.
class DetailsScroll final : public QObject {
    Q_OBJECT
public:
    DetailsScroll(QScrollBar *bar, QObject *parent);

    void animateTo(int offset, int durationMs);
    // The offset a running motion goes to, else the bar's value.
    int target() const;
    int maximum() const;
    bool isRunning() const;
    // Jumps to the end of a running motion.
    void finish();

private:
    QPointer<QScrollBar> m_bar;
    QVariantAnimation *m_animation = nullptr;
    int m_target = 0;
};
