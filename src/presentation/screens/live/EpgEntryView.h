#pragma once
#include "repository/models/EpgModel.h"

#include <QLabel>
#include <QString>
#include <QWidget>

// One programme of the guide: a time line (with the NOW badge while it runs), the title (red
// while it runs, else white) and at most two lines of description.
class EpgEntryView final : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString description;
    };
    // Base64 then strict UTF-8, title first; the first text that does not decode leaves itself
    // and every text after it empty.
    static Texts decode(const QString &title, const QString &description);
    // getTimeFromDate(start) + " – " + getTimeFromDate(end).
    static QString timeText(const EpgModel &entry);

    explicit EpgEntryView(const EpgModel &entry, QWidget *parent = nullptr);

    bool isNow() const { return m_now; }
    QString shownTime() const { return m_time; }
    QString shownTitle() const { return m_texts.title; }
    QString shownDescription() const { return m_texts.description; }
    QWidget *badge() const { return m_badge; }
    void retranslate();
    // `text` on at most two lines of `width`, the second cut with an ellipsis when more follows.
    static QString twoLines(const QString &text, const QFont &font, int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_now = false;
    QString m_time;
    Texts m_texts;
    QLabel *m_badge = nullptr;
    QLabel *m_descLabel = nullptr;
};
