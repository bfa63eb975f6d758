/*
 * Implements every host interface with bodies that do nothing or return fixed values, so a
 * DataContext can be built from one SilentWindow and a NoSettings. SilentWindow serves the
 * progress box and graph panel 0 from two separate SilentSurfaces. These keep the scale, draw
 * width and font size they are given, so drawing code that reads them back after setting them sees
 * consistent values. The classes share no state.
 */
#pragma once

// The data layer without a screen, for console tools, benchmarks and fuzz targets: a main window
// that is not there (every box is answered with its first button, an input box as cancelled,
// and nothing is drawn or shown) and a settings store that keeps nothing.

#include <filesystem>
#include <functional>
#include <string>

#include "lapscope/data/host/analysis_panels.h"
#include "lapscope/data/host/desktop.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/host/draw_surface.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/machine_ids.h"
#include "lapscope/data/host/settings_store.h"

namespace lapscope {

// Keeps only the values that drawing code reads back: the scale origin and extent, the draw width
// and the font size. Everything drawn is discarded, and text measures 0 by 0.
class SilentSurface : public DrawSurface {
public:
    void set_scale(double left, double top, double right, double bottom) override
    {
        left_ = left;
        top_ = top;
        // Stored as right - left and bottom - top, as scale_width and scale_height report them; a
        // top above the bottom gives a negative height.
        width_ = right - left;
        height_ = bottom - top;
    }
    double scale_left() const override { return left_; }
    double scale_top() const override { return top_; }
    double scale_width() const override { return width_; }
    double scale_height() const override { return height_; }
    // Every extent is 0 pixels wide.
    double width_in_pixels(double) const override { return 0; }

    void clear() override {}
    void line(double, double, double, double, Colour) override {}
    void box(double, double, double, double, Colour) override {}
    void filled_box(double, double, double, double, Colour) override {}
    void ellipse(double, double, double, Colour, double) override {}

    void set_draw_width(int pixels) override { draw_width_ = pixels; }
    int draw_width() const override { return draw_width_; }
    void set_draw_mode(DrawMode) override {}
    void set_fore_colour(Colour) override {}
    void set_fill_colour(Colour) override {}
    void set_fill_style(FillStyle) override {}

    void set_font_size(double points) override { font_size_ = points; }
    double font_size() const override { return font_size_; }
    void set_current_position(double, double) override {}
    void print(const std::string&) override {}
    double text_width(const std::string&) const override { return 0; }
    double text_height(const std::string&) const override { return 0; }

private:
    double left_ = 0;
    double top_ = 0;
    // A 1 by 1 scale before any set_scale keeps sizes taken from scale_width, such as scale_width
    // / 60 for the markers, above zero.
    double width_ = 1;
    double height_ = 1;
    int draw_width_ = 1;
    // The font size starts at 8 and is returned as set, so saving and restoring it around a label
    // round-trips.
    double font_size_ = 8;
};

// One object serves all five host interfaces, matching DataContext's constructor, which binds each
// reference to the same host.
class SilentWindow : public LoadFeedback, public Dialogs, public Desktop, public MachineIds, public AnalysisPanels {
public:
    // Progress calls are dropped, and the caption read back is empty whatever was set.
    void show_progress(bool) override {}
    void set_progress_caption(const std::string&) override {}
    std::string current_progress_caption() const override { return {}; }
    DrawSurface& progress_box() override { return progress_; }

    void set_busy_pointer(bool) override {}
    void pump_messages() override {}
    void pause_ms(int) override {}
    void raise_thread_priority() override {}
    void normal_thread_priority() override {}

    // Answers with the first button: yes for yes_no, and ok for ok and ok_cancel.
    MessageAnswer message_box(const std::string&, MessageIcon, MessageButtons buttons) override
    {
        return buttons == MessageButtons::yes_no ? MessageAnswer::yes : MessageAnswer::ok;
    }

    DrawSurface& graph_panel_0() override { return graph_; }
    void refresh_timing_window(bool) override {}

    // Returns empty, the answer Dialogs gives for a cancelled password box.
    std::string password_box(const std::string&, const std::string&) override { return {}; }
    // on_failure is dropped without running, so every document and address counts as opened.
    void open_document(const std::filesystem::path&, std::function<void()>) override {}
    void open_address(const std::string&, std::function<void()>) override {}
    // No machine identifiers: both come back empty.
    std::string network_adapter_id() override { return {}; }
    std::string disk_serial_id(const std::filesystem::path&) override { return {}; }

private:
    SilentSurface progress_;
    SilentSurface graph_;
};

// Every read returns its fallback or an empty value, and every write is dropped.
class NoSettings : public SettingsStore {
public:
    std::string get(const std::string&, const std::string&, const std::string& fallback) const override
    {
        return fallback;
    }
    void save(const std::string&, const std::string&, const std::string&) override {}
    std::string get_path(const std::string&, const std::string&) const override { return {}; }
    void save_path(const std::string&, const std::string&, const std::string&) override {}
    // Returns an engaged optional holding an empty string, not std::nullopt, while save_secret
    // reports failure with false.
    std::optional<std::string> get_secret(const std::string&, const std::string&) const override
    {
        return std::string{};
    }
    bool save_secret(const std::string&, const std::string&, const std::string&) override { return false; }
    std::string secret_key_place() const override { return {}; }
};

}  // namespace lapscope
