#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <span>
#include <string_view>
#include <vector>

namespace prize {

inline constexpr char16_t MESSAGE_NO_DRAW[] = u"对不起,当前没有或您未选择开奖的期号;";
inline constexpr char16_t MESSAGE_NO_PLAN[] = u"对不起!您未选择或当前没有预测结果可供对奖:";

/// The label of prize tier 1 ("一等奖:") to 6 ("六等奖:"); empty for any other number.
QString tierLabel(int tier);

/// The tiers a bet is listed under, in the order its lines are written. With the blue hit: 0..2 reds give
/// 6, 3 give 5, 4 give 4, 5 give 3, 6 give all six tiers 1..6, 7 or more nothing. Without it: 4 reds give 5,
/// 5 give 4, 6 give 2, anything else nothing.
std::span<const int> tiersFor(bool blueHit, int redCount);

/// How many elements of `reds` occur in `drawnReds` as a substring, each tested on its own (a repeated
/// element counts twice; "1" is found in "01 05 12 20 23 31"). An empty list gives 0.
int countMatches(std::string_view drawnReds, std::span<const std::string_view> reds);
int countMatches(const QString& drawnReds, const QStringList& reds);

/// Takes one line (without its line end) apart as a bet line. Its last two bytes are the blue, the byte
/// before them separates, and the rest is the red part, divided at spaces and commas. The line is a bet
/// line when it is plain ASCII, the separator is a space or punctuation, the blue holds a digit and only
/// digits or spaces, and the red part gives at least one number, every one of them all digits. So
/// "01 05 12 20 23 31|07", "01,05,12,20,23,31+07" and "01 05 12 20 23 31| 7" are bet lines; headings,
/// empty lines and notes are not. `reds` receives views into `line`.
bool splitBetLine(std::string_view line, std::vector<std::string_view>& reds, std::string_view& blue);

/// Checks bets against one draw: for every bet line and every tier it wins, the label, the bet line
/// unchanged and CR LF go to the results (UTF-8). The bets come as one text or piece by piece, so a
/// stored plan of any size can be checked without holding its text; lines end at LF, a CR before the LF
/// is not part of the line.
class PrizeChecker
{
public:
    /// `drawnReds` as the draw's "hong" ("01 05 12 20 23 31"), `drawnBlue` as its "lan" ("07").
    PrizeChecker(const QString& drawnReds, const QString& drawnBlue);

    /// Keeps at most `maxLines` result lines (0: all); the lines beyond are counted, not kept. A result
    /// of a million lines is too much for a text box to take.
    void setResultLineLimit(quint64 maxLines) { m_lineLimit = maxLines; }

    /// Checks one line (without its line end).
    void checkLine(std::string_view line);

    /// Checks the next piece of a bets text; a line cut at the end of the piece waits for the next one.
    void feed(std::string_view piece);
    /// Checks a last line that has no line end.
    void finish();
    /// feed and finish for a whole text.
    void checkText(const QString& betsText);

    /// The result lines kept so far, UTF-8 with CR LF.
    const QByteArray& results() const { return m_results; }
    /// The kept result lines as text, followed by omittedNote when lines were left out.
    QString resultText() const;
    quint64 betLines() const { return m_betLines; }
    quint64 winningBets() const { return m_winningBets; }
    /// Result lines made so far, kept or not.
    quint64 resultLines() const { return m_resultLines; }
    quint64 omittedLines() const { return m_resultLines - m_keptLines; }

    /// The line that follows kept result lines when more were made: how many there were in all.
    static QString omittedNote(quint64 keptLines, quint64 allLines, quint64 winningBets);

    /// The result text of a whole bets text.
    static QString checkBets(const QString& drawnReds, const QString& drawnBlue, const QString& betsText);

private:
    void feedLine(std::string_view line);

    QByteArray m_drawnReds;
    QByteArray m_drawnBlue;
    std::vector<QByteArray> m_labels; ///< UTF-8 labels of tiers 1..6
    std::vector<std::string_view> m_reds;
    QByteArray m_pending; ///< the start of a line cut at the end of a piece
    QByteArray m_results;
    quint64 m_betLines = 0;
    quint64 m_winningBets = 0;
    quint64 m_lineLimit = 0;
    quint64 m_resultLines = 0;
    quint64 m_keptLines = 0;
};

} // namespace prize
