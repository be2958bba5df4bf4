#pragma once
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

#include <qcoro/qcorotask.h>

// The small round avatar above the PIN prompt: the child's picture, or the child icon.
class ChildPromptAvatar final : public QWidget {
public:
    static constexpr int kSize = 68;

    explicit ChildPromptAvatar(const std::optional<QString> &address, QWidget *parent = nullptr);

    bool showsPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QCoro::Task<> fetch(QPointer<ChildPromptAvatar> self, QUrl url);

    QPixmap m_picture;
};
