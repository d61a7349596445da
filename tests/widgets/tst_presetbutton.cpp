// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/presetbutton.h"

#include <QSignalSpy>
#include <QTest>

// Checks that a button reports the mouse button that was let go over it, and that the keyboard
// does not trigger it. One test drives a shown button with simulated input while two spies count
// its own signal and the ordinary clicked signal.
class TestPresetButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presetButtonActsOnMouseReleaseOnly();
};

void TestPresetButton::presetButtonActsOnMouseReleaseOnly()
{
    PresetButton button;
    // The ampersand makes Alt+M the button's mnemonic, which is tried further down.
    button.setText(QStringLiteral("&Music"));
    button.resize(120, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy released(&button, &PresetButton::releasedWith);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);

    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(released.size(), 0); // the press alone does nothing
    QTest::mouseRelease(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::RightButton);
    QTest::mouseClick(&button, Qt::MiddleButton);
    // One signal per release, in order: left, right, middle.
    QCOMPARE(released.size(), 3);
    QCOMPARE(released[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(released[1][0].value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(released[2][0].value<Qt::MouseButton>(), Qt::MiddleButton);

    button.setFocus();
    // Drops what the mouse may have added, so the final 0 speaks for the keys alone.
    clicked.clear();
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Enter);
    QTest::keyClick(&button, Qt::Key_M, Qt::AltModifier);
    // Still the three from the mouse: Space, Return, Enter and the mnemonic added none.
    QCOMPARE(released.size(), 3);
    QCOMPARE(clicked.size(), 0);
}

QTEST_MAIN(TestPresetButton)
#include "tst_presetbutton.moc"
