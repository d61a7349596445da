// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <span>

// The five pages of the help viewer and how they are reached, as data: the
// window builds its pages and wires its links and Back buttons from these tables.

// In the order the page handlers set their visibility.
enum class HelpPage
{
    MenuItems,
    Enter,
    AddModify,
    Configure,
    SysTray,
};
inline constexpr int HelpPageCount = 5;

// The three Back buttons that share one spot on the button bar.
enum class BackButton
{
    Start,
    BackToStart,
    BackToMenuItems,
};
inline constexpr int BackButtonCount = 3;

enum class HelpText
{
    Title,     // Times New Roman 24 pt blue, sized to its text
    Link,      // green, bold, underlined, sized to its text, pointing hand
    Heading,   // black, in its own font; clicking it does nothing
    Paragraph, // word-wrapped in its box
    Important, // the red underlined "IMPORTANT: " that lies over a paragraph's first line
};

struct HelpLabel
{
    QStringView name;
    HelpText kind;
    int left, top, width, height; // twips, inside the page
    QStringView family;           // empty: the window's font
    double points;
    bool bold;
    const char* text; // UTF-8, translated in the context "HelpPages" when the page is built
};

enum class HelpPicture
{
    MenuCaptionDialog,
    FolderPresetDialog,
    PresetButtons,
    TrayMenu,
};

struct HelpPictureBox
{
    QStringView name;
    HelpPicture picture;
    int left, top, width, height; // twips, inside the page
};

struct HelpPageLayout
{
    QStringView name;
    std::span<const HelpLabel> labels;
    std::span<const HelpPictureBox> pictures;
};

// A click on trigger (a link or a Back button) shows page and leaves back as the
// one visible Back button.
struct HelpRoute
{
    QStringView trigger;
    HelpPage page;
    BackButton back;
};

namespace HelpPages
{
// Indexed by HelpPage.
std::span<const HelpPageLayout> pages();
// Indexed by BackButton.
std::span<const QStringView> backButtonNames();
std::span<const HelpRoute> routes();
} // namespace HelpPages
