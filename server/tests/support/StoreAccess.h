#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class TestServer;

// Runs SQL on a test server's store from the test, as another process would; the
// first column of the first row, if any, goes to *value.
bool onDatabase(const TestServer& server, const QString& sql, const QVariantList& binds = {},
                QVariant* value = nullptr);
QVariant databaseValue(const TestServer& server, const QString& sql, const QVariantList& binds = {});
