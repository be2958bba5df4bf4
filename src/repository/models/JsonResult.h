#pragma once
#include <QString>
#include <optional>
#include <utility>

// The outcome of reading a record or a reply: the value, or the text of the first rule it broke.
// Readers return it instead of throwing, so nothing escapes into the event loop.
template <typename T>
class JsonResult final {
public:
    JsonResult(T value) : m_value(std::move(value)) {}

    static JsonResult failure(QString error)
    {
        JsonResult r;
        r.m_error = std::move(error);
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T &operator*() const & { return *m_value; }
    T &operator*() & { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }

    // Empty when the value is there.
    const QString &error() const { return m_error; }
    std::optional<T> toOptional() && { return std::move(m_value); }

private:
    JsonResult() = default;
    std::optional<T> m_value;
    QString m_error;
};
