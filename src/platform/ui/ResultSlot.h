#pragma once
#include <QObject>
#include <QVariant>
#include <memory>

#include <qcoro/qcorotask.h>

// One awaited result (of a page or a dialog); delivered at most once.
class ResultSlot final : public QObject {
    Q_OBJECT
public:
    void deliver(const QVariant &result)
    {
        if (m_done) return;
        m_done = true;
        m_result = result;
        Q_EMIT done(result);
    }
    bool isDone() const { return m_done; }
    QVariant result() const { return m_result; }

    static QCoro::Task<QVariant> await(std::shared_ptr<ResultSlot> slot);

Q_SIGNALS:
    void done(const QVariant &result);

private:
    bool m_done = false;
    QVariant m_result;
};
