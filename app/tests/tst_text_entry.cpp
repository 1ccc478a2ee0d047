/*
 * Drives text entries and the native text field as a user would, with clicks and key events on a
 * live window, then checks text, focus, signals and height. A typical test puts entries on the
 * fixture's stage with addEntry(), clicks the centre of one to give it focus and sends characters
 * through type(). Where the public interface does not show enough, inputOf() and placeholderOf()
 * reach the Quick items behind an entry. The window must be active before the first click, which
 * init() waits for, and the whole fixture is rebuilt for each data row.
 */
#include "AppFixture.h"

#include "display/Node.h"
#include "display/TextEntry.h"
#include "text/QtNativeTextField.h"

#include <QQuickItem>
#include <QtTest>

#include <memory>

namespace {

// Width and font size decide where text wraps. A full-width character is about 28 wide, so some
// ten fit on a line of 300; the two height tests choose their text lengths by that.
constexpr double EntryWidth = 300;
constexpr double FontSize = 28;

// The kinds of field the first test clicks. Native has no node on the stage, so it is created and
// located differently from the two entries.
enum class Field { SingleEntry, MultiEntry, Native };

} // namespace

// Test data columns hold their values by meta type, so the enums used in addColumn() and QFETCH
// are declared here, outside any namespace as the macro requires.
Q_DECLARE_METATYPE(TextEntry::Lines)
Q_DECLARE_METATYPE(TextEntry::Content)
Q_DECLARE_METATYPE(Field)

class TestTextEntry : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. Quick gives active focus only within an active
    // window, so without the wait the typed keys could find no focused item. A failed wait keeps
    // the test body from running.
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->window().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_f->window()));
    }
    // Dropping the fixture after each row keeps focus and text from carrying over to the next one,
    // for which init() builds a new one.
    void cleanup() { m_f.reset(); }

    // Keys typed the moment the click is done land in the clicked field, whole.
    void textTypedRightAfterAClickArrivesWhole_data()
    {
        QTest::addColumn<Field>("field");
        QTest::newRow("one-line entry") << Field::SingleEntry;
        QTest::newRow("multi-line entry") << Field::MultiEntry;
        QTest::newRow("native field") << Field::Native;
    }
    // Nothing waits between the click and the first key, so focus has to be in place by the time
    // click() returns. A field that took focus later would lose the leading characters.
    void textTypedRightAfterAClickArrivesWhole()
    {
        QFETCH(Field, field);
        std::unique_ptr<NativeTextField> native;
        TextEntry* entry = nullptr;
        QPointF centre;
        if (field == Field::Native) {
            // The factory hands over a raw pointer that the unique_ptr owns from here. For the
            // entry kinds it stays null, and the final comparison uses that to tell which field to
            // read.
            native.reset(NativeTextFieldFactory::instance()->create(nullptr));
            native->setGeometry(100, 400, 300);
            // The field starts at x 100 and is 300 wide, so its middle is at 250. The height is
            // the field's own and has to be asked for.
            centre = QPointF(250, 400 + native->height() / 2);
        } else {
            entry = addEntry(field == Field::MultiEntry ? TextEntry::Lines::Multi : TextEntry::Lines::Single, 100, 400);
            centre = entry->mapToScreen(entry->localBounds().center());
        }
        m_f->click(centre);
        // Letters, digits, blanks and Chinese characters together take both branches of type().
        type(QStringLiteral("ab 12 医生"));
        QCOMPARE(native ? native->text() : entry->text(), QStringLiteral("ab 12 医生"));
    }

    // Checks that position and clicks follow the parent after it has moved and been scaled, with
    // the entry placed before either happens.
    void entryMovesWithItsParentAndTakesKeysWhereItIsNow()
    {
        auto* form = new Node(m_f->stage());
        auto* entry = new TextEntry(TextEntry::Lines::Single, EntryWidth, FontSize, form);
        entry->setPos(20, 600);
        form->setPos(50, 0);
        // The form slides up as a window does for the keyboard; the entry goes with it.
        form->setY(-300);
        form->setScale(1.5);
        // The parent's scale applies to the child's offset and then the parent's position is
        // added: x is 50 + 30 = 80 and y is -300 + 900 = 600.
        QCOMPARE(entry->mapToScreen(QPointF(0, 0)), QPointF(50 + 20 * 1.5, -300 + 600 * 1.5));
        // The click shows that the input item itself has moved along, which the arithmetic above
        // does not prove.
        m_f->click(entry->mapToScreen(entry->localBounds().center()));
        QVERIFY(entry->hasFocus());
        type(QStringLiteral("x"));
        QCOMPARE(entry->text(), QStringLiteral("x"));
    }

    void placeholderShowsOnlyWhileEmpty_data() { linesRows(); }
    // The hint has to follow both ways of changing text, by keys and by setText(), and come back
    // when the last character is deleted.
    void placeholderShowsOnlyWhileEmpty()
    {
        QFETCH(TextEntry::Lines, lines);
        TextEntry* entry = addEntry(lines, 100, 300);
        // The tags are part of the expected text: the placeholder has to come back with them from
        // the entry and from the item that shows it.
        entry->setPlaceholder(QStringLiteral("<i>请输入</i>备注"));
        QQuickItem* hint = placeholderOf(entry);
        QCOMPARE(entry->placeholder(), QStringLiteral("<i>请输入</i>备注"));
        QCOMPARE(hint->property("text").toString(), QStringLiteral("<i>请输入</i>备注"));
        QVERIFY(hint->isVisible());
        QCOMPARE(entry->text(), QString());

        m_f->click(entry->mapToScreen(entry->localBounds().center()));
        type(QStringLiteral("7"));
        QVERIFY(!hint->isVisible());
        // Backspace removes the single character typed, so the entry is empty again through the
        // user's own editing and not through a call.
        QTest::keyClick(&m_f->window(), Qt::Key_Backspace);
        QCOMPARE(entry->text(), QString());
        QVERIFY(hint->isVisible());
        entry->setText(QStringLiteral("given"));
        QVERIFY(!hint->isVisible());
    }

    void textIsShownAsTypedNeverAsMarkup_data() { linesRows(); }
    void textIsShownAsTypedNeverAsMarkup()
    {
        QFETCH(TextEntry::Lines, lines);
        TextEntry* entry = addEntry(lines, 100, 300);
        // The sample mixes a tag pair, an entity and an image, three things a rich text renderer
        // would replace or load and so change the character count.
        const QString markup = QStringLiteral("<b>粗</b> &amp; <img src=\"http://127.0.0.1:9/x.png\">");
        entry->setText(markup);
        QCOMPARE(entry->text(), markup);
        // Rendered as markup the document would hold a handful of characters, not every one given.
        QCOMPARE(inputOf(entry)->property("length").toInt(), markup.size());
        // Just the multi-line input is asked for a text format, as Qt Quick's one-line TextInput
        // has no such property. The placeholder is asked in both cases.
        if (lines == TextEntry::Lines::Multi)
            QCOMPARE(inputOf(entry)->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(placeholderOf(entry)->property("textFormat").toInt(), int(Qt::PlainText));
    }

    // A cursor of -1 stands for the end of the text and a max of 0 for no limit. The loop gives
    // both kinds of entry the same cases.
    void textKeepsToTheMaximumLength_data()
    {
        QTest::addColumn<TextEntry::Lines>("lines");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("reached"); // typing went past the limit
        for (TextEntry::Lines lines : {TextEntry::Lines::Single, TextEntry::Lines::Multi}) {
            const char* kind = lines == TextEntry::Lines::Single ? "one line" : "multi-line";
            QTest::addRow("%s: typing stops at the limit", kind) << lines << 4 << "" << 0 << "abcdef"
                                                                 << "abcd" << true;
            // With the text full, keys typed in the middle must not push characters off the end:
            // "abcd" stays as it is, and the refusal is still reported.
            QTest::addRow("%s: typing inside a full text changes nothing", kind) << lines << 4 << "abcd" << 2 << "xy"
                                                                                 << "abcd" << true;
            // One place is left, so x goes in at position 2 and makes "abxcd"; y would be the
            // sixth character and is refused with a notice.
            QTest::addRow("%s: room left inside is filled", kind) << lines << 5 << "abcd" << 2 << "xy"
                                                                  << "abxcd" << true;
            // Filling the last place is not going past it: "ab" and "cd" make exactly four, and no
            // notice may come.
            QTest::addRow("%s: typing up to the limit", kind) << lines << 4 << "ab" << -1 << "cd"
                                                              << "abcd" << false;
            // The limit counts characters, so three of the five Chinese ones stay. No typing takes
            // place, hence no notice is expected.
            QTest::addRow("%s: a given text is cut at its end", kind) << lines << 3 << "医生您好" << -1 << ""
                                                                      << "医生您" << false;
            QTest::addRow("%s: no limit", kind) << lines << 0 << "abcdefgh" << -1 << "ij"
                                                << "abcdefghij" << false;
        }
    }
    void textKeepsToTheMaximumLength()
    {
        QFETCH(TextEntry::Lines, lines);
        QFETCH(int, max);
        QFETCH(QString, given);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, reached);
        TextEntry* entry = addEntry(lines, 100, 300);
        // The limit is set before the text, so that setText() is what has to do the cutting.
        entry->setMaxLength(max);
        entry->setText(given);
        // The spy starts after setText(), so it records what typing causes and not a cut of the
        // given text.
        QSignalSpy limitReached(entry, &TextEntry::limitReached);
        m_f->click(entry->mapToScreen(entry->localBounds().center()));
        // The cursor is placed after the click because the click itself moves it.
        inputOf(entry)->setProperty("cursorPosition", cursor < 0 ? int(entry->text().size()) : cursor);
        type(typed);
        QCOMPARE(entry->text(), expected);
        // Checks whether the notice came at all, not how often: "abcdef" against a limit of four
        // has two keys too many.
        QCOMPARE(!limitReached.isEmpty(), reached);
    }

    // The native field (the sign-in's) keeps to its maximum as the scene's entries do.
    void nativeFieldKeepsToTheMaximumLength()
    {
        std::unique_ptr<NativeTextField> native(NativeTextFieldFactory::instance()->create(nullptr));
        native->setGeometry(100, 400, 300);
        native->setMaxLength(4);
        QSignalSpy limitReached(native.get(), &NativeTextField::limitReached);
        m_f->click(QPointF(250, 400 + native->height() / 2));
        type(QStringLiteral("ab"));
        QCOMPARE(native->text(), QStringLiteral("ab"));
        // Two characters of four are no reason for a notice. Checking here ties the later one to
        // the keys that follow.
        QVERIFY(limitReached.isEmpty());
        // Of these four keys c and d fill the field, while e and f are refused.
        type(QStringLiteral("cdef"));
        QCOMPARE(native->text(), QStringLiteral("abcd"));
        QVERIFY(!limitReached.isEmpty());
        // A lower limit also applies to text already in the field: "abcd" is cut to "ab" without a
        // key being pressed.
        native->setMaxLength(2);
        QCOMPARE(native->text(), QStringLiteral("ab"));
    }

    // The multi-line entry has to shorten text it already holds when the limit drops, and tell its
    // listeners.
    void lowerLimitShortensTheTextAtOnce()
    {
        TextEntry* entry = addEntry(TextEntry::Lines::Multi, 100, 300);
        entry->setText(QStringLiteral("abcdef"));
        QSignalSpy changed(entry, &TextEntry::textChanged);
        entry->setMaxLength(2);
        QCOMPARE(entry->text(), QStringLiteral("ab"));
        // Four characters go in one change, so there is a single notice and not one for each
        // character removed.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(entry->maxLength(), 2);
    }

    void digitsEntryDropsOtherCharacters_data() { linesRows(); }
    // The filter has to work on text already present, on keys typed later, and stop when the
    // content is set back to Any.
    void digitsEntryDropsOtherCharacters()
    {
        QFETCH(TextEntry::Lines, lines);
        TextEntry* entry = addEntry(lines, 100, 300);
        entry->setText(QStringLiteral("a1b2"));
        // Setting the content after the text makes the entry filter what it holds: "a1b2" becomes
        // "12".
        entry->setContent(TextEntry::Content::Digits);
        QCOMPARE(entry->text(), QStringLiteral("12"));
        QCOMPARE(Qt::InputMethodHints(inputOf(entry)->property("inputMethodHints").toInt()), Qt::ImhDigitsOnly);
        m_f->click(entry->mapToScreen(entry->localBounds().center()));
        // The keys x, minus, blank and 五 are refused one by one, and 3, 4 and 5 are appended to
        // "12".
        type(QStringLiteral("3x-4 五5"));
        QCOMPARE(entry->text(), QStringLiteral("12345"));
        // Never masked: passwords belong in the native field.
        if (lines == TextEntry::Lines::Single)
            QCOMPARE(inputOf(entry)->property("displayText").toString(), QStringLiteral("12345"));

        // Lifting the restriction keeps the digits and brings back the plain input hint, so that x
        // is accepted again.
        entry->setContent(TextEntry::Content::Any);
        type(QStringLiteral("x"));
        QCOMPARE(entry->text(), QStringLiteral("12345x"));
        QCOMPARE(Qt::InputMethodHints(inputOf(entry)->property("inputMethodHints").toInt()), Qt::ImhNone);
    }

    // Three ways in are covered: given text is filtered, keys are judged singly, and a paste is
    // taken or refused as a whole. Expected is the text after all three.
    void contentRefusesWhatItCannotTake_data()
    {
        QTest::addColumn<TextEntry::Content>("content");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("typed");  // key by key
        QTest::addColumn<QString>("pasted"); // at once, after the keys
        QTest::addColumn<QString>("expected");
        using C = TextEntry::Content;
        QTest::newRow("digits: other keys refused") << C::Digits << "12"
                                                    << "3x-4"
                                                    << ""
                                                    << "1234";
        // The paste would make "125a0". The letter rules out the whole of it, so not even the 5 is
        // kept.
        QTest::newRow("digits: a paste with a letter refused whole") << C::Digits << "12"
                                                                     << ""
                                                                     << "5a0"
                                                                     << "12";
        QTest::newRow("digits: a point refused") << C::Digits << ""
                                                 << "50.5"
                                                 << ""
                                                 << "505"; // whole minutes
        QTest::newRow("amount: one point, two decimals") << C::Amount << ""
                                                         << "50.5"
                                                         << ""
                                                         << "50.5";
        // After "50.55" both decimals are used, so the last 5 is refused.
        QTest::newRow("amount: a third decimal refused") << C::Amount << ""
                                                         << "50.555"
                                                         << ""
                                                         << "50.55";
        // The second point is refused but the 0 after it still counts as the first decimal, which
        // gives "5.0".
        QTest::newRow("amount: a second point refused") << C::Amount << ""
                                                        << "5..0"
                                                        << ""
                                                        << "5.0";
        QTest::newRow("amount: a paste of a fee") << C::Amount << ""
                                                  << ""
                                                  << "88.50"
                                                  << "88.50";
        // The text is judged after joining: "1" and ".2.3" make "1.2.3", which has two points, so
        // "1" stays.
        QTest::newRow("amount: a paste with a second point refused") << C::Amount << "1"
                                                                     << ""
                                                                     << ".2.3"
                                                                     << "1";
        // Given text is filtered where a paste would be refused: the comma and 元 go, and so does 7
        // as a third decimal, leaving "1234.56".
        QTest::newRow("amount: given text keeps what fits") << C::Amount << "1,234.567元"
                                                            << ""
                                                            << ""
                                                            << "1234.56";
    }
    void contentRefusesWhatItCannotTake()
    {
        QFETCH(TextEntry::Content, content);
        QFETCH(QString, given);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        TextEntry* entry = addEntry(TextEntry::Lines::Single, 100, 300);
        entry->setContent(content);
        entry->setText(given);
        m_f->click(entry->mapToScreen(entry->localBounds().center()));
        // Keys have to go after the given text for the expected strings to hold, wherever the
        // click left the cursor.
        inputOf(entry)->setProperty("cursorPosition", int(entry->text().size()));
        type(typed);
        if (!pasted.isEmpty()) {
            QSignalSpy changed(entry, &TextEntry::textChanged);
            const QString before = entry->text();
            // Stands in for a paste by setting the input's text directly. This goes round
            // setText(), so the entry meets the joined text as one edit and not as given text to
            // filter.
            inputOf(entry)->setProperty("text", before + pasted);
            QCOMPARE(changed.isEmpty(), entry->text() == before); // a refusal tells nobody of a change
        }
        QCOMPARE(entry->text(), expected);
    }

    void noticesFollowTextAndFocus_data() { linesRows(); }
    // Counts the signals after each step, so that a doubled or a missing notice shows up where it
    // arises.
    void noticesFollowTextAndFocus()
    {
        QFETCH(TextEntry::Lines, lines);
        TextEntry* entry = addEntry(lines, 100, 300);
        TextEntry* other = addEntry(lines, 100, 600);
        QSignalSpy changed(entry, &TextEntry::textChanged);
        QSignalSpy in(entry, &TextEntry::focusIn);
        QSignalSpy out(entry, &TextEntry::focusOut);

        m_f->click(entry->mapToScreen(entry->localBounds().center()));
        QCOMPARE(in.size(), 1);
        QVERIFY(entry->hasFocus());
        type(QStringLiteral("ok"));
        // One notice for each of the two keys, the last of them carrying the full text so far.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().first().toString(), QStringLiteral("ok"));
        // Setting the text the entry already has is no change, so the count stays at two.
        entry->setText(QStringLiteral("ok"));
        QCOMPARE(changed.size(), 2);
        entry->setText(QStringLiteral("新"));
        QCOMPARE(changed.size(), 3);
        QCOMPARE(changed.last().first().toString(), QStringLiteral("新"));

        // Clicking the second entry has to take focus from the first, whose focusOut comes without
        // a call to clearFocus().
        m_f->click(other->mapToScreen(other->localBounds().center()));
        QCOMPARE(out.size(), 1);
        QVERIFY(!entry->hasFocus() && other->hasFocus());
        type(QStringLiteral("z"));
        QCOMPARE(entry->text(), QStringLiteral("新"));

        // Focus given and taken by code sends the same signals as focus by click.
        entry->focus();
        QCOMPARE(in.size(), 2);
        entry->clearFocus();
        QCOMPARE(out.size(), 2);
        QVERIFY(!entry->hasFocus());
        // A hidden entry must not take focus, so the call to focus() leaves the count at two.
        entry->setVisible(false);
        entry->focus();
        QCOMPARE(in.size(), 2);
    }

    // Wrapping, a typed line break and clearing the text each change the height, and heightChanged
    // has to carry the height the entry then has.
    void multiLineEntryGrowsAndShrinksWithItsText()
    {
        TextEntry* entry = addEntry(TextEntry::Lines::Multi, 100, 300);
        const double oneLine = entry->height();
        QVERIFY(oneLine > 0);
        QSignalSpy grew(entry, &TextEntry::heightChanged);
        m_f->click(entry->mapToScreen(entry->localBounds().center()));
        type(QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));
        // Twenty characters of 28 need about 560, which is two lines of 300. The text changes
        // twenty times but the height once, so one notice is expected.
        QCOMPARE(grew.size(), 1);
        const double twoLines = grew.last().first().toDouble();
        // One and a half lines is a loose bound that tells two lines from one without relying on
        // exact font metrics.
        QVERIFY2(twoLines > 1.5 * oneLine, qPrintable(QString::number(twoLines)));
        QCOMPARE(entry->height(), twoLines);
        // Return puts a line break into a multi-line entry, which adds a third line. In a one-line
        // entry the same key submits.
        QTest::keyClick(&m_f->window(), Qt::Key_Return);
        QCOMPARE(entry->text().count(QLatin1Char('\n')), 1);
        QVERIFY(entry->height() > twoLines);
        entry->setText(QString());
        // An emptied entry has to return to exactly its starting height, and the last notice has
        // to carry it too.
        QCOMPARE(entry->height(), oneLine);
        QCOMPARE(grew.last().first().toDouble(), oneLine);
    }

    void oneLineEntryKeepsItsHeightAndReportsEnter()
    {
        TextEntry* entry = addEntry(TextEntry::Lines::Single, 100, 300);
        const double height = entry->height();
        QSignalSpy resized(entry, &TextEntry::heightChanged);
        QSignalSpy submitted(entry, &TextEntry::submitted);
        m_f->click(entry->mapToScreen(entry->localBounds().center()));
        // Thirty characters are about 840 wide, nearly three times the entry, and still must not
        // wrap or change its height.
        type(QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"));
        QTest::keyClick(&m_f->window(), Qt::Key_Return);
        QCOMPARE(entry->height(), height);
        QCOMPARE(resized.size(), 0);
        QCOMPARE(submitted.size(), 1);
        QVERIFY(!entry->text().contains(QLatin1Char('\n')));
    }

    // Takes a focused entry off the stage and checks the time between its removal and the actual
    // deletion, when its input item still exists.
    void releasedEntryTakesNoKeysAndSaysNothing()
    {
        TextEntry* entry = addEntry(TextEntry::Lines::Single, 100, 300);
        m_f->click(entry->mapToScreen(entry->localBounds().center()));
        QSignalSpy changed(entry, &TextEntry::textChanged);
        QSignalSpy out(entry, &TextEntry::focusOut);
        // A QPointer turns null when the item is destroyed, which makes the last check possible
        // without touching freed memory.
        QPointer<QQuickItem> input = inputOf(entry);
        m_f->stage()->removeChild(entry);
        QVERIFY(!input->hasActiveFocus());
        type(QStringLiteral("lost"));
        // The input can still be read here because deletion is deferred. Its empty text shows that
        // the keys did not reach it.
        QCOMPARE(input->property("text").toString(), QString());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(out.size(), 0);
        // Runs the deferred deletions. The input is gone afterwards, and only the guarded pointer
        // may be asked about it.
        AppFixture::flushDeletes();
        QVERIFY(input.isNull());
    }

    // Tab and Shift+Tab go over the fields in reading order, whatever their kind, passing
    // hidden ones, and round from the last to the first.
    void tabAndShiftTabGoOverFieldsInReadingOrder()
    {
        // The fields stand below each other at y 100, 400, 500, 600 and 900, so reading order is
        // simply top to bottom, with a native field first among scene entries.
        std::unique_ptr<NativeTextField> name(NativeTextFieldFactory::instance()->create(nullptr));
        name->setGeometry(100, 100, 300);
        TextEntry* phone = addEntry(TextEntry::Lines::Single, 100, 400);
        TextEntry* hidden = addEntry(TextEntry::Lines::Single, 100, 500);
        TextEntry* memo = addEntry(TextEntry::Lines::Multi, 100, 600);
        TextEntry* remark = addEntry(TextEntry::Lines::Single, 100, 900);
        hidden->setVisible(false);

        m_f->click(QPointF(250, 100 + name->height() / 2));
        type(QStringLiteral("a"));
        QTest::keyClick(&m_f->window(), Qt::Key_Tab);
        QVERIFY(phone->hasFocus());
        type(QStringLiteral("1"));
        QTest::keyClick(&m_f->window(), Qt::Key_Tab);
        QVERIFY2(memo->hasFocus(), "a hidden field is passed over");
        type(QStringLiteral("m"));
        QTest::keyClick(&m_f->window(), Qt::Key_Tab);
        QVERIFY(remark->hasFocus());
        QTest::keyClick(&m_f->window(), Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(memo->hasFocus());
        // Platforms report Shift+Tab either as Tab with Shift or as Backtab. The step before sends
        // the first form and this one the second.
        QTest::keyClick(&m_f->window(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(phone->hasFocus());
        // Exact texts show that the letters went to the field in focus and that no Tab was
        // inserted, not even in the multi-line entry.
        QCOMPARE(name->text(), QStringLiteral("a"));
        QCOMPARE(phone->text(), QStringLiteral("1"));
        QCOMPARE(memo->text(), QStringLiteral("m"));

        // A field that goes leaves the order; past the last one Tab comes round to the first.
        name.reset();
        QTest::keyClick(&m_f->window(), Qt::Key_Tab);
        QVERIFY(memo->hasFocus());
        QTest::keyClick(&m_f->window(), Qt::Key_Tab);
        QVERIFY(remark->hasFocus());
        // From the last field the order starts again, now at phone, since the native field that
        // stood before it no longer exists.
        QTest::keyClick(&m_f->window(), Qt::Key_Tab);
        QVERIFY(phone->hasFocus());
    }

private:
    // Call it from a _data function. The column name has to stay "lines", as QFETCH looks the
    // value up by the name of its variable.
    static void linesRows()
    {
        QTest::addColumn<TextEntry::Lines>("lines");
        QTest::newRow("one line") << TextEntry::Lines::Single;
        QTest::newRow("multi-line") << TextEntry::Lines::Multi;
    }

    // The stage is the parent, so x and y are stage coordinates. The returned pointer is for use
    // within the test, as cleanup() takes the fixture away.
    TextEntry* addEntry(TextEntry::Lines lines, double x, double y)
    {
        auto* entry = new TextEntry(lines, EntryWidth, FontSize, m_f->stage());
        entry->setPos(x, y);
        return entry;
    }

    static QQuickItem* inputOf(TextEntry* entry) { return entry->focusItem(); }
    // The hint is reached through a property of the entry's Quick item. A missing property or
    // another type would give null here.
    static QQuickItem* placeholderOf(TextEntry* entry)
    {
        return entry->item()->property("placeholder").value<QQuickItem*>();
    }

    // Types through key events on the window, as a keyboard does.
    void type(const QString& text)
    {
        // Goes by UTF-16 units, so a character beyond the basic plane would arrive as two separate
        // halves. The texts used here have none.
        for (const QChar c : text) {
            const bool ascii = c.unicode() < 0x80;
            // Qt's key codes for letters are the capital ASCII codes, so 'a' becomes 0x41, Key_A.
            // Other characters have no such key and travel in the event's text alone.
            const auto key = ascii ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, &m_f->window(), key, QString(c), Qt::NoModifier);
        }
    }

    // Set from init() to cleanup(), so the helpers that use it work just within a test and not in
    // a _data function.
    std::unique_ptr<AppFixture> m_f;
};

QTEST_MAIN(TestTextEntry)
#include "tst_text_entry.moc"
