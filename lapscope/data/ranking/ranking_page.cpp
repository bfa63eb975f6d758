/*
 * Builds the ranking address to show. With data loaded, it is the track table page, with the
 * current track's identifier and the saved ranking user name as query values; otherwise it is the
 * home page. The desktop opens the address and shows a failure box naming it when no browser
 * starts.
 */
#include "lapscope/data/ranking/ranking_page.h"

#include <string>

#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/desktop.h"
#include "lapscope/data/host/settings_store.h"
#include "lapscope/data/host/show_document.h"
#include "lapscope/data/ranking/endpoints.h"
#include "lapscope/data/ranking/ranking_guid.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/name_text.h"
#include "lapscope/data/text/url_encoding.h"

namespace lapscope {

namespace {

// The store's start-up track text is "(no data loaded)".
bool data_loaded(const TelemetryStore& store)
{
    // Any track text beginning with "(" counts as no data loaded.
    return !store.current_track.starts_with('(');
}

std::string track_table_address(const DataContext& context)
{
    // A track the table lacks still opens the page, with zero_ranking_guid as trackGUID.
    const std::string track_guid = ranking_guid(make_name_key(context.store.current_track));
    const std::string driver = context.settings.get(ranking_user_setting::section, ranking_user_setting::user_name);
    // Both query values are URL-encoded, so blanks or "&" in the user name cannot break the query.
    return builtin_setting(context.settings, "Track_Table_URL") + "?trackGUID=" + url_encode(track_guid) +
           "&driverID=" + url_encode(driver);
}

}  // namespace

void open_ranking_page(DataContext& context)
{
    const std::string address = data_loaded(context.store) ? track_table_address(context)
                                                           : builtin_setting(context.settings, "home_URL");
    context.desktop.open_address(address,
                                 failure_box(context.dialogs, "No web browser could be started to show\r\n" + address));
}

}  // namespace lapscope
