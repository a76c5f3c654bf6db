/*
 * Checks the string and number helpers of strangrutiner. Each helper has a data function that
 * lists rows of input and expected result, and a test function that fetches one row and compares.
 * The rows pin down the edge behaviour callers rely on: fixed cut-off lengths applied before other
 * work, what counts as a blank, and how empty, negative and out-of-range inputs come back. They
 * also show which invalid inputs map to 0, -1 or INT_MAX. Where two helpers must agree, as
 * LedandeTal with LedandeTal2 and AvrundaSteg5 with AvrundaSteg5Y, one row checks both.
 * DelaKommalista and SattSnabbtangent also write to an argument, which is compared after the call.
 */
#include "core/toolbox/strangrutiner.h"

#include <QTest>

#include <climits>

class TstStrangrutiner : public QObject
{
    Q_OBJECT

private slots:
    void upprepa_data();
    void upprepa();
    void justera_data();
    void justera();
    void trim_data();
    void trim();
    void ersattPaPosition_data();
    void ersattPaPosition();
    void ersattAlla_data();
    void ersattAlla();
    void taBortSistaTecken_data();
    void taBortSistaTecken();
    void efterBackslash_data();
    void efterBackslash();
    void delaKommalista_data();
    void delaKommalista();
    void sattIhopHanvisning_data();
    void sattIhopHanvisning();
    void ledandeTal_data();
    void ledandeTal();
    void kortTal_data();
    void kortTal();
    void tolkaNummerintervall_data();
    void tolkaNummerintervall();
    void textTillBelopp_data();
    void textTillBelopp();
    void maxPlusEtt_data();
    void maxPlusEtt();
    void avrundaSteg5_data();
    void avrundaSteg5();
    void felaktigtVarde_data();
    void felaktigtVarde();
    void sattSnabbtangent_data();
    void sattSnabbtangent();
};

void TstStrangrutiner::upprepa_data()
{
    QTest::addColumn<int>("antal");
    QTest::addColumn<QChar>("tecken");
    QTest::addColumn<QString>("vantat");

    QTest::newRow("three dashes") << 3 << QChar(u'-') << "---";
    QTest::newRow("one") << 1 << QChar(u'x') << "x";
    // A count of zero or less yields an empty string rather than an error.
    QTest::newRow("zero gives empty") << 0 << QChar(u'x') << "";
    QTest::newRow("negative gives empty") << -4 << QChar(u'x') << "";
    QTest::newRow("non-ASCII character") << 2 << QChar(u'Ö') << "ÖÖ";
}

void TstStrangrutiner::upprepa()
{
    QFETCH(int, antal);
    QFETCH(QChar, tecken);
    QFETCH(QString, vantat);
    QCOMPARE(Upprepa(antal, tecken), vantat);
}

void TstStrangrutiner::justera_data()
{
    QTest::addColumn<bool>("hoger");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bredd");
    QTest::addColumn<QChar>("fyll");
    QTest::addColumn<QString>("vantat");

    QTest::newRow("right: zero fill") << true << "7" << 3 << QChar(u'0') << "007";
    // Right justification keeps the tail of an over-long text: 12345 at width 3 keeps 345. Left
    // justification, below, keeps the head instead.
    QTest::newRow("right: longer text loses leading characters") << true << "12345" << 3 << QChar(u'0') << "345";
    QTest::newRow("right: exact width") << true << "abc" << 3 << QChar(u' ') << "abc";
    QTest::newRow("right: empty text is all fill") << true << "" << 4 << QChar(u'*') << "****";
    // A width of zero or less yields an empty string for both directions.
    QTest::newRow("right: zero width") << true << "abc" << 0 << QChar(u' ') << "";
    QTest::newRow("right: negative width") << true << "abc" << -2 << QChar(u' ') << "";
    QTest::newRow("left: blank padding") << false << "abc" << 5 << QChar(u' ') << "abc  ";
    QTest::newRow("left: cut to width") << false << "abcdef" << 4 << QChar(u' ') << "abcd";
    QTest::newRow("left: exact width") << false << "abc" << 3 << QChar(u' ') << "abc";
    QTest::newRow("left: empty text is all fill") << false << "" << 3 << QChar(u'.') << "...";
    QTest::newRow("left: zero width") << false << "abc" << 0 << QChar(u' ') << "";
    QTest::newRow("left: negative width") << false << "abc" << -1 << QChar(u' ') << "";
}

void TstStrangrutiner::justera()
{
    QFETCH(bool, hoger);
    QFETCH(QString, text);
    QFETCH(int, bredd);
    QFETCH(QChar, fyll);
    QFETCH(QString, vantat);
    const QString resultat = hoger ? HogerJustera(text, bredd, fyll) : VansterJustera(text, bredd, fyll);
    QCOMPARE(resultat, vantat);
}

void TstStrangrutiner::trim_data()
{
    QTest::addColumn<bool>("hoger");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("vantat");

    QTest::newRow("right: trailing blanks") << true << "  ab c   " << "  ab c";
    QTest::newRow("right: only blanks") << true << "    " << "";
    QTest::newRow("right: empty") << true << "" << "";
    // Only the space character counts as a blank, so a tab survives trimming on either side.
    QTest::newRow("right: tab is not a blank") << true << "ab\t" << "ab\t";
    // The cut comes first. The 256 characters, 250 a, 5 blanks and b, are cut to 255, which drops
    // the b. The now trailing blanks are then trimmed, leaving 250 a.
    QTest::newRow("right: cut to 255 before trimming")
        << true << QString(250, u'a') + QString(5, u' ') + u'b' << QString(250, u'a');
    QTest::newRow("right: long text cut to 255") << true << QString(300, u'z') << QString(255, u'z');
    QTest::newRow("left: leading blanks") << false << "   ab c  " << "ab c  ";
    QTest::newRow("left: only blanks") << false << "   " << "";
    QTest::newRow("left: tab is not a blank") << false << "\tab" << "\tab";
    // Only TrimHoger has the 255 limit; TrimVanster returns long text at full length.
    QTest::newRow("left: long text is not cut") << false << QString(300, u'z') << QString(300, u'z');
}

void TstStrangrutiner::trim()
{
    QFETCH(bool, hoger);
    QFETCH(QString, text);
    QFETCH(QString, vantat);
    QCOMPARE(hoger ? TrimHoger(text) : TrimVanster(text), vantat);
}

void TstStrangrutiner::ersattPaPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ny");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("vantat");

    // Positions are 1-based and the new text overwrites rather than inserts, so the length of the
    // result always equals that of the input.
    QTest::newRow("first position") << "abcdef" << "XY" << 1 << "XYcdef";
    QTest::newRow("middle") << "abcdef" << "XY" << 3 << "abXYef";
    QTest::newRow("last characters") << "abcdef" << "XY" << 5 << "abcdXY";
    QTest::newRow("overhang is dropped") << "abcdef" << "XYZ" << 5 << "abcdXY";
    QTest::newRow("past the end changes nothing") << "abc" << "XY" << 7 << "abc";
    // With position 0, the X would fall before the first character and is dropped, so YZ lands on
    // positions 1 and 2.
    QTest::newRow("before position 1 is dropped") << "abcdef" << "XYZ" << 0 << "YZcdef";
    QTest::newRow("empty new text") << "abc" << "" << 2 << "abc";
    // Writing a two-digit value into a fixed column of a blank line, as a caller filling
    // fixed-width records would.
    QTest::newRow("fixed column in a blank line") << QString(10, u' ') << "07" << 4 << "   07     ";
}

void TstStrangrutiner::ersattPaPosition()
{
    QFETCH(QString, text);
    QFETCH(QString, ny);
    QFETCH(int, position);
    QFETCH(QString, vantat);
    QCOMPARE(ErsattPaPosition(text, ny, position), vantat);
}

void TstStrangrutiner::ersattAlla_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("tecken");
    QTest::addColumn<QString>("ersattning");
    QTest::addColumn<QString>("vantat");

    QTest::newRow("one for one") << "a;b;c" << QChar(u';') << "," << "a,b,c";
    QTest::newRow("removal") << "a b c" << QChar(u' ') << "" << "abc";
    QTest::newRow("longer replacement") << "a&b" << QChar(u'&') << "&amp;" << "a&amp;b";
    QTest::newRow("no occurrence") << "abc" << QChar(u'x') << "yy" << "abc";
    QTest::newRow("case sensitive") << "aAa" << QChar(u'a') << "-" << "-A-";
    // The input is cut to 50 first, which removes the only x, so nothing is replaced.
    QTest::newRow("input cut to 50 before replacing")
        << QString(50, u'a') + u'x' << QChar(u'x') << "y" << QString(50, u'a');
    // Here 49 a plus yyy make 52 characters, and the result is cut back to 50, keeping one y.
    QTest::newRow("result cut to 50")
        << QString(49, u'a') + u'x' << QChar(u'x') << "yyy" << QString(49, u'a') + u'y';
}

void TstStrangrutiner::ersattAlla()
{
    QFETCH(QString, text);
    QFETCH(QChar, tecken);
    QFETCH(QString, ersattning);
    QFETCH(QString, vantat);
    QCOMPARE(ErsattAlla(text, tecken, ersattning), vantat);
}

void TstStrangrutiner::taBortSistaTecken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("tecken");
    QTest::addColumn<QString>("vantat");

    QTest::newRow("final comma removed") << "1,2,3," << QChar(u',') << "1,2,3";
    // At most one trailing occurrence is removed per call.
    QTest::newRow("only one removed") << "a,," << QChar(u',') << "a,";
    QTest::newRow("other final character kept") << "1,2" << QChar(u',') << "1,2";
    QTest::newRow("inner occurrence kept") << ",a" << QChar(u',') << ",a";
    QTest::newRow("empty") << "" << QChar(u',') << "";
    // A text consisting only of the character becomes empty.
    QTest::newRow("single character") << "\\" << QChar(u'\\') << "";
}

void TstStrangrutiner::taBortSistaTecken()
{
    QFETCH(QString, text);
    QFETCH(QChar, tecken);
    QFETCH(QString, vantat);
    QCOMPARE(TaBortSistaTecken(text, tecken), vantat);
}

void TstStrangrutiner::efterBackslash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("vantat");

    // Returns what follows the first backslash with trailing blanks removed; leading blanks of
    // that rest are kept, as the third row shows.
    QTest::newRow("key and id") << "0012\\P17   " << "P17";
    QTest::newRow("first backslash splits") << "a\\b\\c" << "b\\c";
    QTest::newRow("leading blanks of the rest kept") << "a\\  b  " << "  b";
    QTest::newRow("no backslash") << "abc" << "";
    QTest::newRow("nothing after it") << "abc\\" << "";
    QTest::newRow("empty") << "" << "";
}

void TstStrangrutiner::efterBackslash()
{
    QFETCH(QString, text);
    QFETCH(QString, vantat);
    QCOMPARE(EfterBackslash(text), vantat);
}

void TstStrangrutiner::delaKommalista_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("vantat");

    QTest::newRow("two numbers") << "1,3" << QStringList{"1", "3"};
    QTest::newRow("single value") << "2" << QStringList{"2"};
    QTest::newRow("empty text gives no items") << "" << QStringList{};
    // A final comma does not add an empty item, but only one is absorbed: 1,, gives 1 and an empty
    // item.
    QTest::newRow("final empty item not counted") << "1,2," << QStringList{"1", "2"};
    QTest::newRow("only the final empty item dropped") << "1,," << QStringList{"1", ""};
    QTest::newRow("inner empty item counted") << "1,,2" << QStringList{"1", "", "2"};
    // A lone comma gives one empty item, because the final empty item is dropped.
    QTest::newRow("lone comma") << "," << QStringList{""};
    // Each item is cut to 10 characters; blanks around items are kept, not trimmed.
    QTest::newRow("items cut to 10") << "abcdefghijkl,x" << QStringList{"abcdefghij", "x"};
    QTest::newRow("blanks kept") << " 1 , 2" << QStringList{" 1 ", " 2"};
    QTest::newRow("many items") << "1,2,3,4,5,6,7,8,9,10,11,12"
                                << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
}

void TstStrangrutiner::delaKommalista()
{
    QFETCH(QString, text);
    QFETCH(QStringList, vantat);
    // Prefilled so the comparison proves DelaKommalista replaces the list's old content rather
    // than appending. Its return value must equal the number of items.
    QStringList poster{"left", "over"};
    QCOMPARE(DelaKommalista(text, poster), vantat.size());
    QCOMPARE(poster, vantat);
}

void TstStrangrutiner::sattIhopHanvisning_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("vantat");

    // Joins the three parts as a/b:c after removing trailing blanks from each; leading blanks are
    // kept, and three empty parts still give the separators.
    QTest::newRow("year volume issue") << "2024" << "12" << "3" << "2024/12:3";
    QTest::newRow("trailing blanks removed") << "2024  " << "12   " << "3/4  " << "2024/12:3/4";
    QTest::newRow("leading blanks kept") << " 2024" << " 12" << " 3" << " 2024/ 12: 3";
    QTest::newRow("all empty") << "" << "" << "" << "/:";
}

void TstStrangrutiner::sattIhopHanvisning()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, vantat);
    QCOMPARE(SattIhopHanvisning(a, b, c), vantat);
}

void TstStrangrutiner::ledandeTal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("vantat");

    QTest::newRow("digits then letters") << "12ab" << 12;
    // Digits must start at the first character, so a leading blank, letter or minus sign gives 0.
    QTest::newRow("leading blank gives 0") << " 12" << 0;
    QTest::newRow("trailing blanks") << "42   " << 42;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("only blanks") << "   " << 0;
    QTest::newRow("letter first") << "a12" << 0;
    QTest::newRow("sign is not a digit") << "-5" << 0;
    QTest::newRow("leading zeros") << "0007" << 7;
    QTest::newRow("decimal part ignored") << "3,75" << 3;
    // Only the first 10 characters are read, so the eleventh digit is ignored and 1234567890
    // results.
    QTest::newRow("only first 10 characters") << "12345678901" << 1234567890;
    QTest::newRow("ten digits within range") << "2147483647" << INT_MAX;
    // Ten-digit values above INT_MAX are clamped to it, not wrapped; 2147483648 is the smallest
    // such case.
    QTest::newRow("ten digits over range clamp") << "9999999999" << INT_MAX;
    QTest::newRow("just over range clamps") << "2147483648" << INT_MAX;
    // U+0663 is a Unicode digit outside ASCII; it is not read as a digit, so reading stops after
    // the 1.
    QTest::newRow("non-ASCII digit stops") << QStringLiteral("1\u0663") << 1;
}

void TstStrangrutiner::ledandeTal()
{
    QFETCH(QString, text);
    QFETCH(int, vantat);
    QCOMPARE(LedandeTal(text), vantat);
    QCOMPARE(LedandeTal2(text), vantat);
}

void TstStrangrutiner::kortTal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("vantat");

    QTest::newRow("one digit") << "5" << 5;
    QTest::newRow("four digits") << "1234" << 1234;
    // The whole text must be a number of at most four characters. Any blank, letter, point or
    // extra digit gives -1.
    QTest::newRow("five digits") << "12345" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("trailing letter") << "12a" << -1;
    QTest::newRow("blank inside") << "1 2" << -1;
    QTest::newRow("trailing blank") << "12 " << -1;
    QTest::newRow("decimal point") << "1.5" << -1;
    // A leading minus is allowed when digits follow; -12 fits within four characters.
    QTest::newRow("negative") << "-12" << -12;
    QTest::newRow("lone sign") << "-" << -1;
    QTest::newRow("leading zeros") << "0042" << 42;
}

void TstStrangrutiner::kortTal()
{
    QFETCH(QString, text);
    QFETCH(int, vantat);
    QCOMPARE(KortTal(text), vantat);
}

void TstStrangrutiner::tolkaNummerintervall_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("vantat");

    // For a pair a/b, the upper number is returned only when 0 < a < b. A single number is
    // returned as it is. Everything else gives -1.
    QTest::newRow("double issue") << "3/4" << 4;
    QTest::newRow("falling pair") << "4/3" << -1;
    QTest::newRow("equal pair") << "4/4" << -1;
    QTest::newRow("single number") << "5" << 5;
    QTest::newRow("too long") << "12345" << -1;
    QTest::newRow("zero lower bound") << "0/2" << -1;
    QTest::newRow("negative lower bound") << "-1/2" << -1;
    QTest::newRow("empty lower part") << "/2" << -1;
    QTest::newRow("empty upper part") << "2/" << -1;
    QTest::newRow("second slash") << "1/2/3" << -1;
    // Four digits on each side are accepted, giving nine characters in all, while a five-digit
    // single number is rejected.
    QTest::newRow("four digits each side") << "1000/1001" << 1001;
    QTest::newRow("not a number") << "ab" << -1;
}

void TstStrangrutiner::tolkaNummerintervall()
{
    QFETCH(QString, text);
    QFETCH(int, vantat);
    QCOMPARE(TolkaNummerintervall(text), vantat);
}

void TstStrangrutiner::textTillBelopp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("vantat");

    // Ties round to the even neighbour, so 12,5 gives 12 while 13,5 gives 14, and 0,5 gives 0.
    QTest::newRow("half rounds down to even") << "12,5" << 12.0;
    QTest::newRow("half rounds up to even") << "13,5" << 14.0;
    QTest::newRow("point as separator") << "13.5" << 14.0;
    QTest::newRow("below half") << "7,49" << 7.0;
    QTest::newRow("above half") << "7,51" << 8.0;
    QTest::newRow("half to zero") << "0,5" << 0.0;
    QTest::newRow("one and a half") << "1,5" << 2.0;
    // Two separators make the whole text worth 0, even though a single comma or point is accepted.
    QTest::newRow("two separators") << "1.234,5" << 0.0;
    QTest::newRow("letter first") << "x12" << 0.0;
    QTest::newRow("leading blank") << " 12" << 0.0;
    QTest::newRow("sign not allowed") << "-12" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // Reading stops at the first character that is neither a digit nor a separator; 1,6x,3 reads
    // 1,6 and rounds to 2.
    QTest::newRow("stops at first other character") << "250 kr" << 250.0;
    QTest::newRow("separators after the stop ignored") << "1,6x,3" << 2.0;
    QTest::newRow("trailing blanks") << "99    " << 99.0;
    // A leading separator reads as 0,6, which rounds to 1.
    QTest::newRow("leading separator") << ",6" << 1.0;
    QTest::newRow("trailing separator") << "12," << 12.0;
    QTest::newRow("lone separator") << "." << 0.0;
    // The text is cut to 10 characters before reading. 123456789,5 has 11 characters and becomes
    // 123456789, with the decimal part lost. 1234567,55 fits in 10 and rounds up to 1234568.
    QTest::newRow("cut to 10 characters") << "1234567890123" << 1234567890.0;
    QTest::newRow("cut drops the decimals") << "123456789,5" << 123456789.0;
    QTest::newRow("ten characters with decimals") << "1234567,55" << 1234568.0;
}

void TstStrangrutiner::textTillBelopp()
{
    QFETCH(QString, text);
    QFETCH(double, vantat);
    QCOMPARE(TextTillBelopp(text), vantat);
}

void TstStrangrutiner::maxPlusEtt_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("vantat");

    // Returns the larger value plus one, including for negatives: -5 and -2 give -1.
    QTest::newRow("first larger") << 7 << 3 << 8;
    QTest::newRow("second larger") << 3 << 7 << 8;
    QTest::newRow("equal") << 4 << 4 << 5;
    QTest::newRow("negative") << -5 << -2 << -1;
}

void TstStrangrutiner::maxPlusEtt()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, vantat);
    QCOMPARE(MaxPlusEtt(a, b), vantat);
}

void TstStrangrutiner::avrundaSteg5_data()
{
    QTest::addColumn<int>("varde");
    QTest::addColumn<int>("bas");
    QTest::addColumn<int>("vantat");

    // Results lie on the base plus a multiple of 5. A value at most 5 from the base stays on the
    // base, so 105 stays 100. Beyond that, the nearest step is taken: 107 is 2 from 105 and gives
    // 105, while 108 is 2 from 110 and gives 110.
    QTest::newRow("at the base") << 100 << 100 << 100;
    QTest::newRow("5 above stays") << 105 << 100 << 100;
    QTest::newRow("5 below stays") << 95 << 100 << 100;
    QTest::newRow("6 above is one step") << 106 << 100 << 105;
    QTest::newRow("7 above is one step") << 107 << 100 << 105;
    QTest::newRow("8 above is two steps") << 108 << 100 << 110;
    QTest::newRow("12 above is two steps") << 112 << 100 << 110;
    QTest::newRow("13 above is three steps") << 113 << 100 << 115;
    QTest::newRow("6 below is one step") << 94 << 100 << 95;
    QTest::newRow("8 below is two steps") << 92 << 100 << 90;
    // Worked cases with base 3: -8 lies 11 below and goes two steps to -7. 40 lies 37 above and
    // goes seven steps to 38.
    QTest::newRow("below zero") << -8 << 3 << -7;
    QTest::newRow("base not a multiple of 5") << 40 << 3 << 38;
}

void TstStrangrutiner::avrundaSteg5()
{
    QFETCH(int, varde);
    QFETCH(int, bas);
    QFETCH(int, vantat);
    QCOMPARE(AvrundaSteg5(varde, bas), vantat);
    QCOMPARE(AvrundaSteg5Y(varde, bas), vantat);
}

void TstStrangrutiner::felaktigtVarde_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("felaktigt");

    // Type 0 wants an integer within the inclusive bounds. Empty or blank text is rejected, and
    // trailing blanks are trimmed first.
    QTest::newRow("0: integer in range") << 0 << "42" << 0.0 << 100.0 << false;
    QTest::newRow("0: bounds are inclusive") << 0 << "100" << 0.0 << 100.0 << false;
    QTest::newRow("0: above max") << 0 << "101" << 0.0 << 100.0 << true;
    QTest::newRow("0: below min") << 0 << "-1" << 0.0 << 100.0 << true;
    QTest::newRow("0: negative in range") << 0 << "-1" << -5.0 << 5.0 << false;
    QTest::newRow("0: empty") << 0 << "" << 0.0 << 100.0 << true;
    QTest::newRow("0: only blanks") << 0 << "   " << 0.0 << 100.0 << true;
    QTest::newRow("0: trailing blanks trimmed") << 0 << "7   " << 0.0 << 100.0 << false;
    QTest::newRow("0: decimal comma") << 0 << "1,5" << 0.0 << 100.0 << true;
    QTest::newRow("0: decimal point") << 0 << "1.0" << 0.0 << 100.0 << true;
    QTest::newRow("0: letters") << 0 << "12a" << 0.0 << 100.0 << true;
    // A value beyond the integer range is rejected even though the double max would allow it.
    QTest::newRow("0: beyond integer range") << 0 << "99999999999" << 0.0 << 1e12 << true;
    // The text is cut to 20 characters first, so the x is dropped and 20 zeros read as 0, within
    // [0, 1].
    QTest::newRow("0: cut to 20 characters") << 0 << QString(20, u'0') + u'x' << 0.0 << 1.0 << false;

    // Type 1 takes a YYYYMMDD date, where empty or blank text counts as valid. Month 00 or 13, and
    // day 00 or 32, are rejected even with wide bounds. Day 31 passes for any month, as the
    // February row shows.
    QTest::newRow("1: date in range") << 1 << "20240315" << 19850101.0 << 20500101.0 << false;
    QTest::newRow("1: empty is valid") << 1 << "" << 19850101.0 << 20500101.0 << false;
    QTest::newRow("1: blanks are empty") << 1 << "    " << 19850101.0 << 20500101.0 << false;
    QTest::newRow("1: seven characters") << 1 << "2024031" << 0.0 << 1e9 << true;
    QTest::newRow("1: one character") << 1 << "2" << 0.0 << 1e9 << true;
    QTest::newRow("1: month 13 with wide bounds") << 1 << "20241301" << 0.0 << 1e12 << true;
    QTest::newRow("1: month 00") << 1 << "20240001" << 0.0 << 1e12 << true;
    QTest::newRow("1: day 32") << 1 << "20240132" << 0.0 << 1e12 << true;
    QTest::newRow("1: day 00") << 1 << "20240100" << 0.0 << 1e12 << true;
    QTest::newRow("1: day 31 of any month") << 1 << "20240231" << 0.0 << 1e12 << false;
    QTest::newRow("1: before min") << 1 << "19841231" << 19850101.0 << 20500101.0 << true;
    QTest::newRow("1: after max") << 1 << "20500102" << 19850101.0 << 20500101.0 << true;
    QTest::newRow("1: max itself") << 1 << "20500101" << 19850101.0 << 20500101.0 << false;
    QTest::newRow("1: not a number") << 1 << "2024-3-1" << 0.0 << 1e12 << true;
    QTest::newRow("1: letters in the day") << 1 << "202403ab" << 0.0 << 1e12 << true;
    // Nine digits within the bounds pass, while seven or one characters are rejected.
    QTest::newRow("1: nine digits within bounds") << 1 << "202403151" << 0.0 << 1e12 << false;

    // Type 2 is an integer like type 0, except that empty text is valid.
    QTest::newRow("2: empty is valid") << 2 << "" << 1.0 << 5.0 << false;
    QTest::newRow("2: integer in range") << 2 << "3" << 1.0 << 5.0 << false;
    QTest::newRow("2: out of range") << 2 << "6" << 1.0 << 5.0 << true;
    QTest::newRow("2: decimal comma") << 2 << "3,0" << 1.0 << 5.0 << true;

    // Type 3 is a comma list of integers, each within the bounds. A final comma is allowed, but an
    // empty inner item, a letter, or a blank before an item makes the whole list invalid.
    QTest::newRow("3: empty is valid") << 3 << "" << 1.0 << 10.0 << false;
    QTest::newRow("3: two numbers") << 3 << "1,3" << 1.0 << 10.0 << false;
    QTest::newRow("3: one out of range") << 3 << "1,11" << 1.0 << 10.0 << true;
    QTest::newRow("3: final comma") << 3 << "1,3," << 1.0 << 10.0 << false;
    QTest::newRow("3: empty inner item") << 3 << "1,,3" << 1.0 << 10.0 << true;
    QTest::newRow("3: letter item") << 3 << "1,a" << 1.0 << 10.0 << true;
    QTest::newRow("3: blank before item") << 3 << "1, 3" << 1.0 << 10.0 << true;
    // The item is cut to 10 characters, giving 1234567890, which equals max and is allowed.
    QTest::newRow("3: item cut to 10") << 3 << "12345678901" << 0.0 << 1234567890.0 << false;

    // Type 4 is a decimal number with comma or point, and a minus sign is allowed. Empty text, a
    // lone separator, two separators, or an exponent are rejected.
    QTest::newRow("4: decimal comma") << 4 << "12,5" << 0.0 << 100.0 << false;
    QTest::newRow("4: decimal point") << 4 << "12.5" << 0.0 << 100.0 << false;
    QTest::newRow("4: integer") << 4 << "12" << 0.0 << 100.0 << false;
    QTest::newRow("4: negative in range") << 4 << "-0,5" << -1.0 << 1.0 << false;
    QTest::newRow("4: above max") << 4 << "100,01" << 0.0 << 100.0 << true;
    QTest::newRow("4: empty") << 4 << "" << 0.0 << 100.0 << true;
    QTest::newRow("4: two separators") << 4 << "1.234,5" << 0.0 << 1e6 << true;
    QTest::newRow("4: exponent refused") << 4 << "1e2" << 0.0 << 1e6 << true;
    QTest::newRow("4: letters") << 4 << "abc" << 0.0 << 100.0 << true;
    QTest::newRow("4: lone separator") << 4 << "," << 0.0 << 100.0 << true;

    // In these rows, other type values accept any text.
    QTest::newRow("other kind: anything goes") << 9 << "abc" << 0.0 << 1.0 << false;
    QTest::newRow("other kind: empty") << -1 << "" << 0.0 << 1.0 << false;
}

void TstStrangrutiner::felaktigtVarde()
{
    QFETCH(int, typ);
    QFETCH(QString, text);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, felaktigt);
    QCOMPARE(FelaktigtVarde(typ, text, min, max), felaktigt);
}

void TstStrangrutiner::sattSnabbtangent_data()
{
    QTest::addColumn<QString>("rubrik");
    QTest::addColumn<QString>("anvanda");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("vantatRubrik");
    QTest::addColumn<QString>("vantadeAnvanda");

    // The & goes before the first letter whose upper case is not yet in anvanda, and that
    // upper-case letter is added to anvanda. Blanks are skipped, and Swedish letters are
    // upper-cased as well.
    QTest::newRow("used first letter") << "Arkiv" << "A" << 20 << "A&rkiv" << "AR";
    QTest::newRow("empty group") << "Arkiv" << "" << 20 << "&Arkiv" << "A";
    QTest::newRow("lower case compares upper") << "arkiv" << "A" << 20 << "a&rkiv" << "AR";
    QTest::newRow("blanks skipped") << "A B" << "A" << 20 << "A &B" << "AB";
    QTest::newRow("Swedish letter") << "Öppna" << "" << 20 << "&Öppna" << "Ö";
    QTest::newRow("Swedish lower case") << "xåb" << "X" << 20 << "x&åb" << "XÅ";
    // When every letter is taken, both the caption and anvanda stay unchanged.
    QTest::newRow("all letters used") << "Ab" << "AB" << 20 << "Ab" << "AB";
    QTest::newRow("empty caption") << "" << "A" << 20 << "" << "A";
    // With anvanda already at max, the caption is still marked, but the letter is not added.
    QTest::newRow("full used list still marks") << "Ny" << "AB" << 2 << "&Ny" << "AB";
    // Only the first 80 characters are scanned, so a b at position 81 is never reached, while one
    // at position 80 is marked.
    QTest::newRow("only first 80 scanned")
        << QString(80, u'a') + u'b' << "A" << 20 << QString(80, u'a') + u'b' << "A";
    QTest::newRow("character 80 is scanned")
        << QString(79, u'a') + u'b' << "A" << 20 << QString(79, u'a') + QStringLiteral("&b") << "AB";
}

void TstStrangrutiner::sattSnabbtangent()
{
    QFETCH(QString, rubrik);
    QFETCH(QString, anvanda);
    QFETCH(int, max);
    QFETCH(QString, vantatRubrik);
    QFETCH(QString, vantadeAnvanda);
    QCOMPARE(SattSnabbtangent(rubrik, anvanda, max), vantatRubrik);
    QCOMPARE(anvanda, vantadeAnvanda);
}

QTEST_GUILESS_MAIN(TstStrangrutiner)
#include "tst_strangrutiner.moc"
