#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

// The top of the settings profile card: the device's round avatar (the TV icon when no address
// is stored) beside the owner's name over the "account owner" caption.
class SettingsProfileRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAvatarSize = 52;
    static constexpr char32_t kTvIcon = 0xf26c;

    explicit SettingsProfileRow(QWidget *parent = nullptr);

    // `avatarUrl` empty for none; the picture is loaded when the address changes.
    void setValues(const QString &avatarUrl, const QString &owner, const QString &caption);
    QString owner() const { return m_owner; }
    bool showsTvIcon() const { return m_picture.isNull(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> loadAvatar(QString url);

    QString m_url;
    QString m_owner;
    QString m_caption;
    QPixmap m_picture;
};
