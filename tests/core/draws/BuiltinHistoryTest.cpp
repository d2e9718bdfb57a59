#include <gtest/gtest.h>

#include "core/common/OleDateTime.h"
#include "core/draws/BuiltinHistory.h"
#include "core/draws/DrawCheck.h"
#include "core/draws/DrawStore.h"
#include "core/draws/PackageInstaller.h"
#include "support/DrawFixtures.h"
#include "support/ResultCheck.h"

using testsupport::valueOf;

TEST(BuiltinHistory, IsAWellFormedHistoryInIssueAndDateOrder)
{
    const auto rows = draws::BuiltinHistory::draws();
    ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
    const auto checked = draws::checkDraws(*rows);
    ASSERT_TRUE(checked.ok()) << checked.error().message.toStdString();
    EXPECT_EQ(checked->firstIssue, QStringLiteral("2003001"));
    for (qsizetype i = 1; i < rows->size(); ++i) {
        const auto& before = (*rows)[i - 1];
        const auto& after = (*rows)[i];
        SCOPED_TRACE(after.qihao.toStdString());
        ASSERT_GT(after.qihao, before.qihao);
        ASSERT_GT(common::fromOleDate(after.riqi).date(), common::fromOleDate(before.riqi).date());
        // A year's issues count up from 001 without a gap.
        const bool newYear = after.qihao.left(4) != before.qihao.left(4);
        ASSERT_EQ(after.qihao.right(3).toInt(), newYear ? 1 : before.qihao.right(3).toInt() + 1);
        ASSERT_EQ(after.qihao.left(4).toInt(), common::fromOleDate(after.riqi).date().year());
    }
}

TEST(BuiltinHistory, InstallsAsTheDrawDatabase)
{
    testsupport::TempDataRoot root;
    const auto installed = draws::PackageInstaller(root.paths, testsupport::installMoment()).installBuiltin();
    ASSERT_TRUE(installed.ok()) << installed.error().message.toStdString();
    const auto rows = valueOf(draws::DrawStore(root.paths).allDraws());
    // The program carries the repository's history file.
    const auto& real = testsupport::realDraws();
    ASSERT_EQ(rows.size(), real.size());
    EXPECT_EQ(installed->lastIssue, real.last().qihao);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].qihao, real[i].qihao);
        ASSERT_EQ(rows[i].hong, real[i].hong);
        ASSERT_EQ(rows[i].lan, real[i].lan);
        ASSERT_DOUBLE_EQ(rows[i].riqi, real[i].riqi);
    }
}
