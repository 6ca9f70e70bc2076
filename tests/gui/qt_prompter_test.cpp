/*
 * Checks the keyboard defaults of the desktop prompter's dialogs. Each case first queues a
 * zero-delay timer and then calls the prompter, which blocks in a modal dialog. The timer fires
 * inside that dialog's event loop, where it finds the active modal widget, presses one key and
 * lets the call return the answer being compared.
 */
#include "gui/qt_prompter.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace tarnwick;

// The desktop's message boxes: which answer Enter gives.
class QtPrompterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enterAnswersYesToAQuestionButNoToAWarning() {
        struct Case {
            Prompter::Icon icon;
            Prompter::Answer enter;
        };
        // Return gives Yes for a question but No for a warning, so each case pairs an icon with
        // the answer Enter must give.
        const Case cases[] = {{Prompter::Icon::Question, Prompter::Answer::Yes},
                              {Prompter::Icon::Warning, Prompter::Answer::No}};
        for (const Case& c : cases) {
            QtPrompter prompter;
            // The timer must be queued before message() because message() does not return until
            // the box is closed.
            QTimer::singleShot(0, [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                QTest::keyClick(box, Qt::Key_Return);
            });
            QCOMPARE(prompter.message("Title", "Go on?", c.icon, Prompter::Buttons::YesNo),
                     c.enter);
        }
    }

    // Save before going on, or cancel: Enter saves, Escape cancels.
    void saveCancelDefaultsToSave() {
        // Return must choose Save and Escape must choose Cancel in the same two-button box.
        for (const auto& [key, answer] : {std::pair{Qt::Key_Return, Prompter::Answer::Save},
                                          std::pair{Qt::Key_Escape, Prompter::Answer::Cancel}}) {
            QtPrompter prompter;
            // The init-capture copies the structured binding key, which a C++17 lambda cannot
            // capture by name.
            QTimer::singleShot(0, [key = key] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                QCOMPARE(box->buttons().size(), 2);
                QTest::keyClick(box, key);
            });
            QCOMPARE(prompter.message("Export Patch", "Save changes to the ROM?",
                                      Prompter::Icon::Question, Prompter::Buttons::SaveCancel),
                     answer);
        }
    }

    // The list read before going on: every line shown whole, the text above it, and Enter goes
    // on while Escape does not.
    void aReviewedListShowsEveryLineAndGoesOnWithEnter() {
        const QStringList lines = {"Fernhollow Town: 1 cell: (3, 2)", "Start menu: PACK hidden",
                                   "Changed: 1 map and 1 patch; 4 bytes differ."};
        for (const auto& [key, goesOn] :
             {std::pair{Qt::Key_Return, true}, std::pair{Qt::Key_Escape, false}}) {
            QtPrompter prompter;
            // lines is captured by reference, which holds because the lambda runs before
            // reviewList returns.
            QTimer::singleShot(0, [key = key, &lines] {
                QWidget* dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                QCOMPARE(dialog->objectName(), QString("ReviewDialog"));
                QCOMPARE(dialog->windowTitle(), QString("Export Patch"));
                auto* list = dialog->findChild<QListWidget*>("ReviewList");
                QVERIFY(list);
                QCOMPARE(list->count(), lines.size());
                for (int i = 0; i < lines.size(); ++i)
                    QCOMPARE(list->item(i)->text(), lines[i]);
                auto* label = dialog->findChild<QLabel*>();
                QVERIFY(label && label->text().contains("What the patch changes"));
                QVERIFY(dialog->findChild<QPushButton*>() != nullptr);
                QTest::keyClick(dialog, key);
            });
            // reviewList returns true for Return and false for Escape, so only Enter goes on to
            // the export.
            QCOMPARE(prompter.reviewList("Export Patch", "What the patch changes in \"clean.gbc\":",
                                         lines, "Export..."),
                     goesOn);
        }
    }
};

QTEST_MAIN(QtPrompterTest)
#include "qt_prompter_test.moc"
