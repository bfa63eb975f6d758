#pragma once

namespace lapscope {

struct DataContext;

// Settings-store place of the ranking user name (the driver id of the ranking pages) and of
// the ranking password (a secret, kept only in protected form).
namespace ranking_user_setting {
inline constexpr char section[] = "userinfo";
inline constexpr char user_name[] = "email";
inline constexpr char password[] = "password";
}  // namespace ranking_user_setting

// Opens the world ranking's track table for the loaded track, with the saved ranking user
// name as driver id, in the desktop's web browser; with no data loaded, the ranking's home
// page. Does not wait; says in a box when no browser could be started.
void open_ranking_page(DataContext& context);

}  // namespace lapscope
