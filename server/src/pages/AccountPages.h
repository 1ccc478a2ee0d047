#pragma once

#include "http/OutgoingResponse.h"

#include <QFuture>
#include <functional>

struct ServerContext;
class IncomingRequest;
class PageForm;

// Web pages about accounts: registration of a new doctor and the password change
// (opened from the login screen). Both answer once PasswordPool has hashed or
// checked the password.
class AccountPages {
public:
    static QFuture<OutgoingResponse> registration(const ServerContext& context, const IncomingRequest& request);
    static QFuture<OutgoingResponse> passwordReset(const ServerContext& context, const IncomingRequest& request);

private:
    // Runs the last step of a form; a failure there becomes a 500 page, never silence.
    static OutgoingResponse finish(const std::function<OutgoingResponse()>& step);
    static OutgoingResponse registrationForm(const QString& problem, const PageForm* previous);
    static OutgoingResponse passwordForm(const QString& problem, const QString& account);
};
