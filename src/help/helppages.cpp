// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/helppages.h"

#include <QCoreApplication>

#include <array>

namespace HelpPages
{
namespace
{
using K = HelpText;

// A null view, which stands for the font of the page: fontOf() asks for another face only when the
// family is not empty, so the points and the bold flag beside it go unread (hence 0 and false).
// Titles carry it too, but get their face and size from their kind.
constexpr QStringView Window;
constexpr QStringView Arial = u"Arial";

// Each entry gives the object name, the kind, left, top, width and height in twips, then family,
// points, bold and text. What the size means depends on the kind: buildLabel() sizes titles and
// links to their text, so their width and height here are overridden, while a heading takes its
// width as a minimum. These three kinds are cut short at the scroll bar; a paragraph is not. The
// title is not marked for the catalogues: translate() returns a text it has no entry for
// unchanged.
constexpr std::array EnterLabels{
    HelpLabel{u"Lbl1VantrelTitle", K::Title, 120, 0, 3330, 540, Window, 0, false, "Vantrel v" VANTREL_VERSION},
    HelpLabel{u"Lbl1Line1", K::Paragraph, 240, 840, 6375, 1455, Arial, 9, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "Vantrel gives you direct access to up to 80 folder presets, organised by folder structure or by "
                  "subject matter. The folders you use most are grouped into menus that stay within reach in the "
                  "system tray. Group them by a parent folder and its subfolders, or by topics such as \"My Web "
                  "Pages\", \"Sound Files\" or \"Document Folders\".")},
    HelpLabel{u"Label1", K::Paragraph, 240, 2400, 6435, 1215, Arial, 9, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "Vantrel changes the way you move through your folders: instead of searching the folder tree again "
                  "and again, you reach any folder on your disk with a single mouse click. The links below explain "
                  "how to set it up and use it.")},
    HelpLabel{u"LblMenuItems", K::Link, 360, 3960, 1935, 285, Arial, 12, true,
              QT_TRANSLATE_NOOP("HelpPages", "Using Vantrel")},
    // The quick-open window has no menu entry: the start page tells the way to it.
    HelpLabel{u"LblQuickOpen", K::Heading, 240, 4560, 2535, 240, Arial, 9.75, true,
              QT_TRANSLATE_NOOP("HelpPages", "Find a Preset by Typing")},
    HelpLabel{u"LblQuickOpenExplain", K::Paragraph, 240, 4860, 6435, 585, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "Press Ctrl+F in the main window, or run \"vantrel --find\": type a few letters of a preset's "
                  "caption, its menu item or its folder, then press Enter to open the folder.")},
};

// A paragraph's left and width have to keep it clear of the scroll bar at 6910 by themselves:
// LblSysTray, the widest, ends at 240 + 6585 = 6825. The three links are found by name in Routes,
// so renaming one here means renaming it there. LblSysTray2 is the link and LblSysTray the
// paragraph under it; LblReplace and LblHide are plain headings and lead nowhere.
constexpr std::array MenuItemsLabels{
    HelpLabel{u"LblMenuTitle", K::Title, 120, 0, 4485, 540, Window, 0, false,
              QT_TRANSLATE_NOOP("HelpPages", "Vantrel Menu Items")},
    HelpLabel{u"LblOptionsMenu", K::Heading, 240, 720, 1305, 285, Arial, 12, true,
              QT_TRANSLATE_NOOP("HelpPages", "Menu Items")},
    HelpLabel{u"LblAddModify", K::Link, 240, 1140, 2130, 240, Arial, 9.75, true,
              QT_TRANSLATE_NOOP("HelpPages", "Add/Modify Menu Item")},
    HelpLabel{u"LblTray", K::Paragraph, 240, 1440, 6465, 390, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "Use Add/Modify to add menu items when you first set Vantrel up, or to rename an existing menu "
                  "item while keeping its folder settings.")},
    HelpLabel{u"LblReplace", K::Heading, 240, 1940, 1845, 240, Arial, 9.75, true,
              QT_TRANSLATE_NOOP("HelpPages", "Replace Menu Item")},
    HelpLabel{u"LblAlwaysOnTop", K::Paragraph, 240, 2220, 6450, 390, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "Replace works like Add/Modify, but it also clears all eight button settings of the chosen menu "
                  "item.")},
    HelpLabel{u"LblConfigure", K::Link, 240, 2740, 1695, 240, Arial, 9.75, true,
              QT_TRANSLATE_NOOP("HelpPages", "Configure Folders")},
    HelpLabel{u"Label3", K::Paragraph, 240, 3040, 6495, 585, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "Once a menu item exists, choose it under Configure Folders to turn to its page, then set the "
                  "folder of each of its eight buttons there.")},
    HelpLabel{u"LblHide", K::Heading, 240, 3780, 1485, 240, Arial, 9.75, true,
              QT_TRANSLATE_NOOP("HelpPages", "Hide on Startup")},
    HelpLabel{u"LblHideExplain", K::Paragraph, 240, 4060, 5850, 195, Window, 0, false,
              QT_TRANSLATE_NOOP("HelpPages", "Tick Hide on Startup to start Vantrel with its main window hidden.")},
    HelpLabel{u"LblSysTray2", K::Link, 240, 4410, 1425, 285, Arial, 12, true,
              QT_TRANSLATE_NOOP("HelpPages", "System Tray")},
    HelpLabel{u"LblSysTray", K::Paragraph, 240, 4770, 6585, 435, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "Once your menu items are set up, a right click on the Vantrel icon in the system tray pops up a "
                  "menu with instant access to all your folder presets.")},
};

// The column of text at 4200 stands to the right of PicScreenShot1, which ends at 120 + 3840 =
// 3960; the two labels at 4680 lie below it, as it ends at 600 + 3945 = 4545. LblImportant and
// LblAddModifyExplain3 share one top-left corner on purpose. The paragraph's leading spaces are
// what keeps its words off the red label, so a translation has to keep enough of them for its own
// wording of that label.
constexpr std::array AddModifyLabels{
    HelpLabel{u"LblAddModifyBig", K::Title, 120, 0, 4695, 540, Window, 0, false,
              QT_TRANSLATE_NOOP("HelpPages", "Add/Modify Menu Item")},
    HelpLabel{u"LblAddModifyExplain1", K::Paragraph, 4200, 720, 2535, 975, Window, 0, false,
              QT_TRANSLATE_NOOP("HelpPages",
                                "Name a menu item after part of a folder path or after its subject, for example "
                                "\"wavs/mp3/movies\" or \"My Web Pages\".")},
    HelpLabel{u"LblAddModifyExplain2", K::Paragraph, 4200, 1920, 2535, 975, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "Browse for a folder and then shorten its path in the text box, or simply type a name of your "
                  "own into the text box.")},
    HelpLabel{u"LblAddModifyExplain4", K::Paragraph, 4200, 3120, 2535, 1335, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "NOTE: browsing in the folder list only helps you name the menu item. The folders of its buttons "
                  "are set with the Configure Folders command.")},
    // The paragraph below leaves room for this label at the start of its first line.
    HelpLabel{u"LblImportant", K::Important, 240, 4680, 1050, 195, u"MS Sans Serif", 8.25, false,
              QT_TRANSLATE_NOOP("HelpPages", "IMPORTANT: ")},
    HelpLabel{
        u"LblAddModifyExplain3", K::Paragraph, 240, 4680, 6360, 800, Window, 0, false,
        QT_TRANSLATE_NOOP(
            "HelpPages",
            "                        When you name a menu item after a path, use only a short part of it, such as "
            "\"docs/letters\", so that your menu items stay short and easy to read.")},
};

// The column at 4080 starts under PicButton, which ends at 720 + 1335 = 2055, and is tightly
// packed: LblConfigureExplain2 ends at 3180 + 855 = 4035, exactly where Label4 begins, and Label4
// ends at 4890, 30 twips above LblConfigureKeys. Making one of them taller means moving those
// below it.
constexpr std::array ConfigureLabels{
    HelpLabel{u"LblConfigureBig", K::Title, 120, 0, 3435, 540, Window, 0, false,
              QT_TRANSLATE_NOOP("HelpPages", "Configure Folders")},
    HelpLabel{u"LblConfigureExplain", K::Paragraph, 4080, 2160, 2535, 975, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "Each menu item holds eight folder presets. Right-click a button to set its folder; left-click "
                  "it to open the folder.")},
    HelpLabel{u"LblConfigureExplain2", K::Paragraph, 4080, 3180, 2655, 855, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "First browse for the folder in the folder list. Its path appears above the list and in the text "
                  "box below.")},
    HelpLabel{u"Label4", K::Paragraph, 4080, 4035, 2655, 855, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "Then edit the text in the text box and press OK: it becomes the caption of the button on the "
                  "main window.")},
    HelpLabel{u"LblConfigureKeys", K::Paragraph, 240, 4920, 6495, 495, Window, 0, false,
              QT_TRANSLATE_NOOP("HelpPages",
                                "Without a mouse, reach a button with Tab and press the Menu key or Shift+F10: it "
                                "opens the same window as a right click.")},
};

// This page has no link. Its paragraph starts 300 twips below the picture, which ends at 720 +
// 3300 = 4020.
constexpr std::array SysTrayLabels{
    HelpLabel{u"LblSysTrayBig", K::Title, 120, 0, 4890, 540, Window, 0, false,
              QT_TRANSLATE_NOOP("HelpPages", "System Tray Popup Menu")},
    HelpLabel{u"LblSystrayExplain", K::Paragraph, 240, 4320, 6495, 495, Window, 0, false,
              QT_TRANSLATE_NOOP(
                  "HelpPages",
                  "A left click on the tray icon shows Vantrel on the desktop; a right click pops up this menu, "
                  "giving direct access to all your folder presets.")},
};

// The numbers are left, top, width and height of the box in twips, not the size of the picture.
// buildPicture() shrinks a picture that is too large and keeps its proportions, so 500 by 400
// pixels in a room of 250 by 260 become 250 by 200. A smaller one is not enlarged: it sits at the
// top of the box, centred.
constexpr std::array AddModifyPictures{
    HelpPictureBox{u"PicScreenShot1", HelpPicture::MenuCaptionDialog, 120, 600, 3840, 3945},
};

// PicScreenShot2 ends at 120 + 3765 = 3885, which leaves 195 twips before PicButton and the text
// under it.
constexpr std::array ConfigurePictures{
    HelpPictureBox{u"PicScreenShot2", HelpPicture::FolderPresetDialog, 120, 720, 3765, 3975},
    HelpPictureBox{u"PicButton", HelpPicture::PresetButtons, 4080, 720, 2220, 1335},
};

constexpr std::array SysTrayPictures{
    HelpPictureBox{u"PicScreenShot3", HelpPicture::TrayMenu, 720, 720, 4020, 3300},
};

// The layouts refer to the arrays above, which last as long as the program, and copy no label. The
// order is not that of reading: the start page, PicWhiteEnter, comes second. Empty braces mean a
// page without pictures. The size is fixed by HelpPageCount: one entry too many does not compile,
// but one too few compiles and leaves a layout without name or labels at the end.
const std::array<HelpPageLayout, HelpPageCount> Pages{
    HelpPageLayout{u"PicMenuItems", MenuItemsLabels, {}},
    HelpPageLayout{u"PicWhiteEnter", EnterLabels, {}},
    HelpPageLayout{u"PicWhiteAddModify", AddModifyLabels, AddModifyPictures},
    HelpPageLayout{u"PicWhiteConfigure", ConfigureLabels, ConfigurePictures},
    HelpPageLayout{u"PicWhiteSysTray", SysTrayLabels, SysTrayPictures},
};

// CmdStart has no entry in Routes, unlike the other two. A name missing from this list would
// compile as well, as a null view.
constexpr std::array<QStringView, BackButtonCount> BackNames{u"CmdStart", u"CmdBackToStart", u"CmdBackToMenuItems"};

// Each route pairs the name of a link or button with a page and the back button that goes with
// that page. LblMenuItems leads to MenuItems with BackToStart, LblAddModify from there to
// AddModify with BackToMenuItems; CmdBackToMenuItems then leads to MenuItems, again with
// BackToStart, and CmdBackToStart to Enter with Start. The back button thus depends on the page
// reached, not on the way taken, and no history is needed. The names are plain text: a misspelt
// one compiles and matches no label.
constexpr std::array Routes{
    HelpRoute{u"LblMenuItems", HelpPage::MenuItems, BackButton::BackToStart},
    HelpRoute{u"LblAddModify", HelpPage::AddModify, BackButton::BackToMenuItems},
    HelpRoute{u"LblConfigure", HelpPage::Configure, BackButton::BackToMenuItems},
    HelpRoute{u"LblSysTray2", HelpPage::SysTray, BackButton::BackToMenuItems},
    HelpRoute{u"CmdBackToMenuItems", HelpPage::MenuItems, BackButton::BackToStart},
    HelpRoute{u"CmdBackToStart", HelpPage::Enter, BackButton::Start},
};
} // namespace

// These spans view the static tables without copying them, so a caller may keep them for as long
// as the program runs.
std::span<const HelpPageLayout> pages() { return Pages; }
std::span<const QStringView> backButtonNames() { return BackNames; }
std::span<const HelpRoute> routes() { return Routes; }
} // namespace HelpPages
