#include "gui/qt_prompter.h"

#include <QApplication>
#include <QMessageBox>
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
        const Case cases[] = {{Prompter::Icon::Question, Prompter::Answer::Yes},
                              {Prompter::Icon::Warning, Prompter::Answer::No}};
        for (const Case& c : cases) {
            QtPrompter prompter;
            QTimer::singleShot(0, [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                QTest::keyClick(box, Qt::Key_Return);
            });
            QCOMPARE(prompter.message("Title", "Go on?", c.icon, Prompter::Buttons::YesNo),
                     c.enter);
        }
    }
};

QTEST_MAIN(QtPrompterTest)
#include "qt_prompter_test.moc"
