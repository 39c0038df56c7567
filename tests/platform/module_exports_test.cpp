#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "platform/multimedia_module.h"
#include "platform/network_module.h"
#include "support/qstring_printer.h"
#include "support/wait_limits.h"

namespace {

struct DefinedSymbols {
    QStringList functions;  // code symbols ("T"), by name
    QStringList others;     // every other defined symbol, as nm prints its line
};

// What a shared object hands to the loader, as `nm -D --defined-only` lists it.
DefinedSymbols DynamicSymbolsOf(const QString& file) {
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), file});
    EXPECT_TRUE(nm.waitForFinished(kEventTimeoutMs)) << file.toStdString();
    EXPECT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    DefinedSymbols symbols;
    const QStringList lines =
        QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() == 3 && fields[1] == QLatin1String("T"))
            symbols.functions << fields[2];
        else
            symbols.others << line;
    }
    symbols.functions.sort();
    return symbols;
}

// Each module is loaded by name lookup of its factories alone: everything else it is built
// from (the core, the widgets, Qt's templates) stays inside it.
TEST(ModuleExports, EachModuleExportsItsFactoryFunctionsAndNothingElse) {
    const QString buildDir = QFileInfo(QStringLiteral(PELLORY_BINARY_PATH)).absolutePath();
    struct Case {
        const char* module;
        QStringList factories;
    };
    const Case cases[] = {
        {PELLORY_MULTIMEDIA_MODULE,
         {QString::fromLatin1(kBeeperFactory), QString::fromLatin1(kMediaBackendFactory)}},
        {PELLORY_NETWORK_MODULE,
         {QString::fromLatin1(kCalendarFetcherFactory), QString::fromLatin1(kSecretStoreFactory)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        const QString file = buildDir + QLatin1Char('/') + QString::fromLatin1(c.module);
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        QStringList expected = c.factories;
        expected.sort();
        const DefinedSymbols symbols = DynamicSymbolsOf(file);
        EXPECT_EQ(symbols.functions, expected);
        EXPECT_EQ(symbols.others, QStringList());
    }
}

}  // namespace
