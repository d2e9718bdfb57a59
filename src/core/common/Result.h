#pragma once

#include <QString>
#include <utility>
#include <variant>

namespace common {

/// What went wrong: `code` is stable for tests and the command line, `message` is fit for the user.
struct Error
{
    QString code;
    QString message;
};

/// A value or an error (C++20 has no std::expected).
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : m_data(std::move(value)) {}
    Result(Error error) : m_data(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_data); }
    explicit operator bool() const { return ok(); }

    T& value() { return std::get<T>(m_data); }
    const T& value() const { return std::get<T>(m_data); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return std::get<Error>(m_data); }

private:
    std::variant<T, Error> m_data;
};

/// Result of an operation that gives nothing back on success.
struct Done
{
};
using Status = Result<Done>;

inline Error makeError(QString code, QString message)
{
    return Error{std::move(code), std::move(message)};
}

/// The one code of work given up because the user (or closing the window) asked it to stop: not a failure,
/// nothing to log or to show as an error.
inline constexpr char16_t CANCELLED[] = u"cancelled";

inline Error cancelledError(QString message)
{
    return makeError(QString::fromUtf16(CANCELLED), std::move(message));
}

inline bool isCancelled(const Error& error)
{
    return error.code == QStringView(CANCELLED);
}

} // namespace common
