#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace lapscope {

// The pictures of the picture buttons, drawn by the program itself so that it ships no image
// files of its own for them.
enum class ButtonPicture {
    load_telemetry,
    lap_browser,
    world_ranking,
    submit_lap,
    help,
    about,
    minimise,
    return_to_garage,
    exit,
    previous,
    next,
};

// The picture on a transparent square of `size` pixels.
QPixmap button_picture(ButtonPicture picture, int size);

// The look of a picture button: the picture on a dark face in the window's colours.
QString picture_button_style();

// The main window's background picture, drawn for `size` pixels.
QPixmap home_background_picture(QSize size);

}  // namespace lapscope
