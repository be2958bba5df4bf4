#pragma once
#include <QPointer>
#include <QWidget>

// The black backdrop behind a whole TV screen, with the screen's content over it. `showDecor`
// picks the shared catalogue decoration, which is plain black as well: both look the same.
class IptvFullBleedBackground final : public QWidget {
    Q_OBJECT
public:
    explicit IptvFullBleedBackground(QWidget *child = nullptr, bool showDecor = false, QWidget *parent = nullptr);

    // The backdrop takes ownership; the previous content is deleted.
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    void setShowDecor(bool showDecor);
    bool showDecor() const { return m_showDecor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_child;
    bool m_showDecor = false;
};
