#pragma once

class QWidget;

namespace lapscope {

struct DataContext;
class DialogBoxes;
class UploadStatusLine;

// Sends the lap in current_lap to the world ranking: asks for the ranking user's name and
// password (kept in the settings store for next time), sends the ranking request, shows the
// reply in a message box and the status line, and uploads the lap by FTP when the ranking
// accepts it and asks for it. After an accepted lap `submit_button` is hidden.
void submit_to_ranking(DataContext& context, DialogBoxes& boxes, UploadStatusLine& status, QWidget& submit_button);

}  // namespace lapscope
