#pragma once
#include "repository/models/EpgModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include <qcoro/qcorotask.h>

class ArcSpinner;
class EpgEntryView;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The programme guide of one channel: nothing without a channel, a small red spinner while its
// short guide is asked for, the entries in the server's order, or "no_epg_available".
//
// The guide is asked for once each time the channel changes, not on every redraw of the screen;
// an answer for a channel that is no longer shown is dropped.
class EpgPanel final : public QWidget {
    Q_OBJECT
public:
    explicit EpgPanel(QWidget *parent = nullptr);

    void setStreamId(const std::optional<QString> &streamId);
    std::optional<QString> streamId() const { return m_streamId; }
    // "none", "spinner", "list" or "empty".
    QString bodyShown() const;
    QList<EpgEntryView *> entries() const { return m_entries; }
    void retranslate();

Q_SIGNALS:
    // An answer was shown (tests and screenshots wait for it).
    void guideShown();

private:
    static QCoro::Task<> fetch(QPointer<EpgPanel> self, QString streamId, int serial);
    void show(const QList<EpgModel> &entries);

    std::optional<QString> m_streamId;
    int m_serial = 0;
    QStackedWidget *m_body = nullptr;
    QWidget *m_none = nullptr;
    ArcSpinner *m_spinner = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QLabel *m_empty = nullptr;
    QList<EpgEntryView *> m_entries;
};
