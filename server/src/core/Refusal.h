#pragma once

#include <QString>
#include <exception>

// Thrown by request handling to refuse a request; the router turns it into the
// JSON envelope {result: 0, msg}. Carries the user-facing (Chinese) text.
class Refusal : public std::exception {
public:
    explicit Refusal(QString message, int httpStatus = 200) : m_message(std::move(message)), m_httpStatus(httpStatus) {}

    const QString& message() const { return m_message; }
    int httpStatus() const { return m_httpStatus; }
    const char* what() const noexcept override { return "request refused"; }

private:
    QString m_message;
    int m_httpStatus;
};
