// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/aboutbox.h"
#include "look/colours.h"
#include "look/fonts.h"
#include "shared/fakedesktop.h"
#include "shared/palettes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace
{
// The web page a publisher's build would link to (the project's own build names none).
const QString Site = QStringLiteral("https://example.org/vantrel/");
} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Fonts::registerSubstitutions(); }
    void namesTheProgramAndItsVersion();
    void noticeNamesTheLicenceWithinTheFrame();
    void iconIsDrawnAtTheScreensPixelDensity();
    void noWebPageNoLink();
    void linkOpensTheWebPage_data();
    void linkOpensTheWebPage();
    void keysPressOk_data();
    void keysPressOk();
    void textsReadOnLightAndDarkColourSchemes_data();
    void textsReadOnLightAndDarkColourSchemes();
};

void TestAboutBox::namesTheProgramAndItsVersion()
{
    FakeDesktop desktop;
    AboutBox about(desktop, nullptr, Site);
    QCOMPARE(about.windowTitle(), QStringLiteral("About Vantrel"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Vantrel"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 1.03"));
    const QLabel* site = about.findChild<QLabel*>(QStringLiteral("Lblsite"));
    QVERIFY(site);
    QCOMPARE(site->text(), Site);
    QVERIFY(!site->isHidden());
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!about.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!about.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// The notice as the build sets it by default: the program's licence, each part of
// it inside the frame.
void TestAboutBox::noticeNamesTheLicenceWithinTheFrame()
{
    FakeDesktop desktop;
    AboutBox about(desktop);
    const QWidget* frame = about.findChild<QWidget*>(QStringLiteral("FramAboutInfo"));
    QVERIFY(frame);
    QVERIFY(about.findChild<QLabel*>(QStringLiteral("LblRights"))->text().contains(u"GPL-3.0-or-later"));
    for (const char* name : {"LblCopyright", "Label1", "Lbl1998", "LblRights"}) {
        const QLabel* label = about.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        // The contents rectangle leaves out the frame's own border, so a label that touches the
        // border fails. A label's geometry is relative to its parent, so the comparison needs the
        // labels to be direct children of the frame.
        QVERIFY2(frame->contentsRect().contains(label->geometry()), name);
    }
}

// 32 by 32 on the layout, with as many pixels as the screen has for them.
void TestAboutBox::iconIsDrawnAtTheScreensPixelDensity()
{
    FakeDesktop desktop;
    AboutBox about(desktop);
    const QLabel* icon = about.findChild<QLabel*>(QStringLiteral("picIcon"));
    QVERIFY(icon && !icon->pixmap().isNull());
    QCOMPARE(icon->pixmap().devicePixelRatio(), about.devicePixelRatioF());
    // The size on the layout is the pixel count divided by the ratio: at a ratio of 2 the pixmap
    // must hold 64 by 64 pixels to give 32 by 32.
    QCOMPARE(icon->pixmap().deviceIndependentSize(), QSizeF(32, 32));
}

void TestAboutBox::linkOpensTheWebPage_data()
{
    QTest::addColumn<OpenResult>("result");
    QTest::addColumn<QStringList>("messages");
    const QStringList failure{QStringLiteral("Error executing command.\nPlease sign on and retry.")};
    QTest::newRow("opened") << OpenResult::Opened << QStringList();
    QTest::newRow("not found") << OpenResult::NotFound << failure;
    QTest::newRow("no opener would take it") << OpenResult::OpenerFailed << failure;
}

// A build given no web page shows no link: there is nothing to click, and the
// rest of the box stands as laid out.
void TestAboutBox::noWebPageNoLink()
{
    FakeDesktop desktop;
    AboutBox about(desktop, nullptr, QString());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QLabel* site = about.findChild<QLabel*>(QStringLiteral("Lblsite"));
    QVERIFY(site);
    QVERIFY(!site->isVisible());
    QTest::mouseClick(about.findChild<QWidget*>(QStringLiteral("FramAboutInfo")), Qt::LeftButton, {},
                      site->mapTo(about.findChild<QWidget*>(QStringLiteral("FramAboutInfo")), QPoint(4, 4)));
    QVERIFY(desktop.opens.isEmpty());
    QVERIFY(about.findChild<QLabel*>(QStringLiteral("LblRights"))->isVisible());
}

// Whatever the shell answers, the box stays open and OK still closes it.
void TestAboutBox::linkOpensTheWebPage()
{
    QFETCH(OpenResult, result);
    QFETCH(QStringList, messages);

    FakeDesktop desktop;
    desktop.nextResult = result;
    AboutBox about(desktop, nullptr, Site);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QLabel* site = about.findChild<QLabel*>(QStringLiteral("Lblsite"));
    QTest::mouseClick(site, Qt::LeftButton, {}, site->rect().center());

    // The page's address reaches the desktop as it is.
    QCOMPARE(desktop.opens.size(), 1);
    QCOMPARE(desktop.opens[0].target, Site);
    QStringList shown;
    for (const FakeDesktop::Message& message : desktop.messages) {
        QCOMPARE(message.owner.data(), &about);
        shown << message.text;
    }
    QCOMPARE(shown, messages);
    QVERIFY(about.isVisible());

    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void TestAboutBox::keysPressOk_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    // QDialog by itself rejects on Esc. This row demands a click of OK and the result Accepted
    // instead.
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestAboutBox::keysPressOk()
{
    QFETCH(int, key);
    FakeDesktop desktop;
    AboutBox about(desktop);
    // The spy is connected before the key is sent, so it counts the click made by that key.
    QSignalSpy pressed(about.findChild<QPushButton*>(QStringLiteral("cmdOK")), &QPushButton::clicked);
    about.show();
    about.activateWindow();
    // The application has a focus widget only while one of its windows is active, so the key must
    // wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&about));
    // The key goes where a user's key would go, to the widget with the focus, or to the box itself
    // if none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about, Qt::Key(key));
    QCOMPARE(pressed.size(), 1);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
    // The link must not react to these keys as well: a key that pressed OK and opened the page
    // would pass the checks above.
    QVERIFY(desktop.opens.isEmpty());
}

// The macro needs the class declaration alone, so member functions may still be defined after it.
// It creates a QApplication, which widgets require.
QTEST_MAIN(TestAboutBox)
// The layout's black title and description and its blue link are drawn as they
// are where the colour scheme is light; where it is dark, in a colour of the
// same hue light enough to be read, measured from a grab as the eye takes it.
// The scheme may change while the box is open.
void TestAboutBox::textsReadOnLightAndDarkColourSchemes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("onLight"); // the layout's own colour, kept where it reads
    QTest::newRow("title") << QStringLiteral("lblTitle") << QColor(Qt::black);
    QTest::newRow("description") << QStringLiteral("lblDescription") << QColor(Qt::black);
    QTest::newRow("web page") << QStringLiteral("Lblsite") << Colours::blue();
}

void TestAboutBox::textsReadOnLightAndDarkColourSchemes()
{
    QFETCH(QString, label);
    QFETCH(QColor, onLight);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QApplication::setPalette(Palettes::light());
    FakeDesktop desktop;
    AboutBox about(desktop, nullptr, Site);
    const QLabel* text = about.findChild<QLabel*>(label);
    QVERIFY(text);
    const auto ink = [&] {
        const QRect area(text->mapTo(&about, QPoint(0, 0)), text->size());
        return Palettes::inkIn(about.grab().toImage(), area);
    };

    QCOMPARE(text->palette().color(QPalette::WindowText), onLight);
    const Palettes::Ink light = ink();
    QVERIFY2(light.contrast >= Colours::TextContrast, qPrintable(QString::number(light.contrast)));

    QApplication::setPalette(Palettes::dark()); // reaches the widgets from the event loop
    QTRY_COMPARE(text->palette().color(QPalette::Window), Palettes::dark().color(QPalette::Window));
    const Palettes::Ink dark = ink();
    QCOMPARE(dark.background, Palettes::dark().color(QPalette::Window));
    QVERIFY2(dark.contrast >= Colours::TextContrast, qPrintable(QString::number(dark.contrast)));
    const QColor drawn = text->palette().color(QPalette::WindowText);
    if (onLight.hslHueF() >= 0)
        QVERIFY2(std::abs(drawn.hslHueF() - onLight.hslHueF()) < 0.02, qPrintable(drawn.name())); // the same hue
}

#include "tst_aboutbox.moc"
