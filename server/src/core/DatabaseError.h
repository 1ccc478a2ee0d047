#pragma once

#include <QString>
#include <stdexcept>

// A failed SQL statement. Never shown to clients: the router logs it and answers
// with a generic refusal.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& detail) : std::runtime_error(detail.toStdString()) {}
};
