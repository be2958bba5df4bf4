#pragma once
#include "presentation/theme/FaIcon.h"

#include <QString>
#include <QWidget>

class QLabel;

// The empty view of the TV lists: centred, an icon in a faint red circle and a dimmed text below.
class IptvEmptyState final : public QWidget {
    Q_OBJECT
public:
    IptvEmptyState(char32_t icon, FaIcon::Style style, const QString &text, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
};
