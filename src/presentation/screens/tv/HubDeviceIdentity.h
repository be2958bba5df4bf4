#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;

// The device's identity in the TV hub's header: its small round avatar (the TV icon when none is
// stored) and its label (the translation of "tv" when none is stored) in bold red.
class HubDeviceIdentity final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAvatarSize = 40;

    explicit HubDeviceIdentity(QWidget *parent = nullptr);

    // Reads the stored label and avatar address again.
    void refresh();
    QString labelText() const;
    bool showsTvIcon() const { return m_picture.isNull(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> loadAvatar(QString url);

    QWidget *m_avatar = nullptr;
    QLabel *m_label = nullptr;
    QString m_url;
    QPixmap m_picture;
};
