/*
 * Answers the app's opening call by building one JSON object from server settings, with page and
 * package addresses first passed through urls.absolute.
 */
#include "OpeningScripts.h"
#include "ScriptCall.h"
#include "core/PublicUrls.h"
#include "core/ServerContext.h"
#include "core/Settings.h"

using namespace Qt::Literals::StringLiterals;

QJsonObject OpeningScripts::load(ScriptCall& call)
{
    const Settings& settings = call.context().settings;
    const PublicUrls& urls = call.context().urls;
    // "isload" goes out as a JSON boolean: it is true when the setting is exactly the text "1",
    // and any other text gives false.
    return {
        {u"isload"_s, settings.value(u"isload"_s) == u"1"_s},
        {u"server_notification"_s, settings.value(u"server_notification"_s)},
        {u"agreementurl"_s, urls.absolute(settings.value(u"agreement_url"_s))},
        {u"contacturl"_s, urls.absolute(settings.value(u"contact_url"_s))},
        {u"androidsource"_s, settings.value(u"android_source"_s)},
        {u"iossource"_s, settings.value(u"ios_source"_s)},
        {u"version_android"_s, settings.value(u"version_android"_s)},
        {u"version_ios"_s, settings.value(u"version_ios"_s)},
        {u"apk"_s, urls.absolute(settings.value(u"apk_url"_s))},
        {u"ipa"_s, urls.absolute(settings.value(u"ipa_url"_s))},
    };
}
