// Ids of the main window's menu entries and the command each one starts.
#pragma once

namespace kovra::menu_id {

inline constexpr int file = 40001;  // popup
inline constexpr int select_working_directory = 40002;
inline constexpr int import_data = 40003;  // popup
inline constexpr int exit = 40004;
inline constexpr int analysis = 40005;         // popup, greyed until a complete import
inline constexpr int kovra_data_file = 40006;  // always greyed
inline constexpr int lowestoft_files = 40007;
inline constexpr int standard = 40008;
inline constexpr int edit = 40009;  // popup
inline constexpr int scan_settings = 40010;
inline constexpr int clear_text_window = 40013;
inline constexpr int help = 40014;  // popup
inline constexpr int about = 40015;
inline constexpr int plot = 40016;  // greyed until a complete import

}  // namespace kovra::menu_id

namespace kovra {

enum class Command {
    none,
    select_working_directory,
    exit,
    import_lowestoft,
    standard_analysis,
    scan,
    clear_text_window,
    about,
    plot,
};

// The command of a menu id. Popup titles, the greyed "KOVRA data file", the unused
// ids 40011 and 40012 and every id outside 40001..40016 start nothing.
constexpr Command command_for_id(int id) {
    switch (id) {
        case menu_id::select_working_directory:
            return Command::select_working_directory;
        case menu_id::exit:
            return Command::exit;
        case menu_id::lowestoft_files:
            return Command::import_lowestoft;
        case menu_id::standard:
            return Command::standard_analysis;
        case menu_id::scan_settings:
            return Command::scan;
        case menu_id::clear_text_window:
            return Command::clear_text_window;
        case menu_id::about:
            return Command::about;
        case menu_id::plot:
            return Command::plot;
        default:
            return Command::none;
    }
}

}  // namespace kovra
