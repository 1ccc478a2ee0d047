#pragma once

#include "http/OutgoingResponse.h"

struct ServerContext;
class IncomingRequest;
class PageForm;

// Web pages about accounts: registration of a new doctor and the password change
// (opened from the login screen).
class AccountPages {
public:
    static OutgoingResponse registration(const ServerContext& context, const IncomingRequest& request);
    static OutgoingResponse passwordReset(const ServerContext& context, const IncomingRequest& request);

private:
    static OutgoingResponse registrationForm(const QString& problem, const PageForm* previous);
    static OutgoingResponse passwordForm(const QString& problem, const QString& account);
};
