// The firmware, certificate, key and language page against the simulated device.
#include "CaseName.h"
#include "PageHarness.h"
#include "TFM_Firmware.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QUdpSocket>

using kvatest::PageHarness;

namespace {

QByteArray firmwareImage(const char *version)
{
    QByteArray data = QByteArray("KVA7310-FIRMWARE ") + version + "\n";
    for (int i = 0; data.size() < 3000; ++i) {
        data += char('A' + i % 26); // several blocks, so a transfer can break off midway
    }
    return data;
}

struct UploadCase
{
    const char *name;
    const char *field;
    const char *button;
    const char *fileName;
    const char *kind; // as the device reports what it installed
    const char *success;
};

class FirmwareUpload : public testing::TestWithParam<UploadCase>
{ };

TEST_P(FirmwareUpload, ReachesTheDeviceIntactAndTheDeviceRestarts)
{
    const UploadCase &c = GetParam();
    PageHarness<TFM_Firmware> h(kvatest::filePage());
    h.open();
    const QByteArray data = firmwareImage("2.0.7");
    h.find<QLineEdit>(c.field)->setText(h.file(QLatin1String(c.fileName), data));
    QStringList statuses;
    QObject::connect(h.page->statusBar(), &QStatusBar::messageChanged,
        [&](const QString &text) { statuses += text; });
    h.click(c.button);
    // while the device fetched the file, the status bar counted the bytes
    EXPECT_TRUE(statuses.contains(
        QStringLiteral("%1: %2 bytes").arg(QLatin1String(c.fileName)).arg(data.size())))
        << statuses.join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(h.device.installed(),
        QStringLiteral("%1 %2 %3 %4")
            .arg(QLatin1String(c.kind), QLatin1String(c.fileName))
            .arg(data.size())
            .arg(kvatest::crcText(data)));
    EXPECT_TRUE(h.sawMessage(QLatin1String(c.success))) << h.ui.lastMessage().text.toStdString();
    EXPECT_EQ(h.state.keyRestartState(), DeviceState::KeyRestartDone);
    EXPECT_TRUE(h.page->Bt_OK->isEnabled());
    EXPECT_TRUE(h.page->Bt_Lpack->isEnabled());
    // the server serves nothing once the transfer is over
    EXPECT_TRUE(h.page->flow().server()->rootDirectory().isEmpty());
    if (QLatin1String(c.kind) == QLatin1String("firmware")) {
        EXPECT_EQ(h.device.get(QStringLiteral("deviceInformationFirmwareVersion")), "2.0.7");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FirmwareUpload,
    testing::Values(UploadCase{"Firmware", "Ed_UpgFile", "Bt_OK", "fw-207.bin", "firmware",
                        "Update firmware success!"},
        UploadCase{"LanguagePack", "Ed_UpLanguageFile", "Bt_Lpack", "lang-de.bin", "language",
            "Update language file success!"}),
    kvatest::caseName);

TEST(Firmware, CertificateEnablesTheKeyAndTheKeyAsksForARestartOnTheNextOpening)
{
    PageHarness<TFM_Firmware> h(kvatest::filePage());
    h.open();
    EXPECT_FALSE(h.page->Bt_KUpload->isEnabled());
    EXPECT_FALSE(h.page->EDT_Key->isEnabled());

    const QByteArray cert("-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    h.page->EDT_Certificate->setText(h.file(QStringLiteral("ap.pem"), cert));
    h.click("Bt_CUpload");
    EXPECT_EQ(h.device.installed(),
        QStringLiteral("certificate ap.pem %1 %2").arg(cert.size()).arg(kvatest::crcText(cert)));
    EXPECT_TRUE(h.sawMessage(QStringLiteral("Update SSL success!")));
    EXPECT_TRUE(h.page->EDT_Certificate->text().isEmpty());
    EXPECT_TRUE(h.page->Bt_KUpload->isEnabled());
    EXPECT_TRUE(h.page->EDT_Key->isEnabled());

    const QByteArray key("-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n");
    h.page->EDT_Key->setText(h.file(QStringLiteral("ap-key.pem"), key));
    h.click("Bt_KUpload");
    EXPECT_EQ(h.device.installed(),
        QStringLiteral("key ap-key.pem %1 %2").arg(key.size()).arg(kvatest::crcText(key)));
    EXPECT_TRUE(h.sawMessage(
        QStringLiteral("Update KEY success!Please reboot the device for update ssl key setting.")));
    EXPECT_EQ(h.state.keyRestartState(), DeviceState::KeyRestartPending);
    EXPECT_FALSE(h.page->Bt_KUpload->isEnabled());

    h.close();
    h.ui.clear();
    h.open();
    EXPECT_EQ(h.ui.lastMessage().text,
        QStringLiteral("Please reboot the device for update ssl key setting."));
    EXPECT_EQ(h.ui.lastMessage().caption, QStringLiteral("Warning"));
}

struct PathCase
{
    const char *name;
    const char *field;
    const char *button;
    const char *path; // "@" stands for the test's directory
    const char *message;
};

class FirmwarePathCheck : public testing::TestWithParam<PathCase>
{ };

TEST_P(FirmwarePathCheck, RefusesWithItsMessageAndSendsNothing)
{
    const PathCase &c = GetParam();
    PageHarness<TFM_Firmware> h(kvatest::filePage());
    h.open();
    h.file(QStringLiteral("fw.BIN"), "x");
    h.file(QStringLiteral("cert.txt"), "x");
    h.file(QStringLiteral("lang.bin"), "x");
    QString path = QString::fromUtf8(c.path);
    path.replace(QLatin1Char('@'), h.files.path());
    h.find<QLineEdit>(c.field)->setText(path);
    h.click(c.button);

    ASSERT_EQ(h.ui.messages.size(), 1);
    EXPECT_EQ(h.ui.lastMessage().text, QLatin1String(c.message));
    EXPECT_EQ(h.ui.lastMessage().caption, QStringLiteral("Warning"));
    EXPECT_EQ(h.device.logCount(QStringLiteral("set")), 0);
    EXPECT_TRUE(h.find<QPushButton>(c.button)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Checks, FirmwarePathCheck,
    testing::Values(PathCase{"FirmwareEmpty", "Ed_UpgFile", "Bt_OK", "",
                        "Please put in the firmware file & path."},
        PathCase{"FirmwareDirectory", "Ed_UpgFile", "Bt_OK", "@/",
            "Please put in the firmware file & path."},
        PathCase{"FirmwareBackslashEnd", "Ed_UpgFile", "Bt_OK", "@\\",
            "Please put in the firmware file & path."},
        PathCase{"FirmwareCapitalExtension", "Ed_UpgFile", "Bt_OK", "@/fw.BIN",
            "Please put in valid firmware file & path."},
        PathCase{"FirmwareMissing", "Ed_UpgFile", "Bt_OK", "@/none.bin",
            "Please put in valid firmware file & path."},
        PathCase{
            "CertificateEmpty", "EDT_Certificate", "Bt_CUpload", "", "Empty file is not accepted!"},
        PathCase{"CertificateNotPem", "EDT_Certificate", "Bt_CUpload", "@/cert.txt",
            "File format error! Please try again."},
        PathCase{"CertificateMissing", "EDT_Certificate", "Bt_CUpload", "@/none.pem",
            "Please put in valid pem file & path."},
        PathCase{
            "LanguageEmpty", "Ed_UpLanguageFile", "Bt_Lpack", "", "Empty file is not accepted!"},
        PathCase{"LanguageMissing", "Ed_UpLanguageFile", "Bt_Lpack", "@/none.bin",
            "Please put in valid Language file & path."}),
    kvatest::caseName);

TEST(Firmware, UploadButtonsStayDisabledUntilTheFetchIsAnswered)
{
    PageHarness<TFM_Firmware> h(kvatest::filePage());
    h.open();
    h.page->Ed_UpgFile->setText(h.file(QStringLiteral("fw.bin"), firmwareImage("2.1.0")));
    h.page->Bt_OK->click(); // the device answers only once it has fetched the file
    EXPECT_FALSE(h.page->Bt_OK->isEnabled());
    EXPECT_FALSE(h.page->Bt_Lpack->isEnabled());
    EXPECT_FALSE(h.page->Bt_CUpload->isEnabled());
    h.waitIdle();
    EXPECT_TRUE(h.page->Bt_Lpack->isEnabled());
}

TEST(Firmware, ATransferBrokenOffIsAFailureAndNothingIsInstalled)
{
    PageHarness<TFM_Firmware> h(kvatest::filePage());
    h.open();
    ASSERT_TRUE(h.device.fault(QStringLiteral("failtransfer")));
    h.page->Ed_UpgFile->setText(h.file(QStringLiteral("fw.bin"), firmwareImage("2.2.0")));
    h.click("Bt_OK");
    EXPECT_TRUE(h.sawMessage(QStringLiteral("Can't Perform Operation,Please try again!")));
    EXPECT_EQ(h.device.installed(), QStringLiteral("none"));
    EXPECT_NE(h.device.get(QStringLiteral("deviceInformationFirmwareVersion")), "2.2.0");
    EXPECT_TRUE(h.page->Bt_OK->isEnabled());
    EXPECT_EQ(h.state.keyRestartState(), DeviceState::KeyRestartNone);
}

TEST(Firmware, APortInUseLeavesThePageOpenWithoutTransfers)
{
    PageHarness<TFM_Firmware> h(kvatest::filePage());
    QUdpSocket taken; // the port the page is told to listen on is someone else's
    ASSERT_TRUE(taken.bind(QHostAddress::AnyIPv4, 0));
    qputenv("KVA7310_TFTP_PORT", QByteArray::number(taken.localPort()));
    h.open();
    ASSERT_FALSE(h.ui.messages.isEmpty());
    EXPECT_TRUE(h.ui.messages.first().text.startsWith(QStringLiteral("TFTP Service Init Error:")));
    EXPECT_FALSE(h.page->Bt_OK->isEnabled());
    EXPECT_FALSE(h.page->Bt_CUpload->isEnabled());
    EXPECT_FALSE(h.page->Bt_Lpack->isEnabled());
    EXPECT_TRUE(h.page->close());
}

} // namespace

namespace {

TEST(Firmware, NoLocalAddressOnTheDevicesNetworkSendsNothingAndEnablesTheButtonAgain)
{
    PageHarness<TFM_Firmware> h(kvatest::filePage());
    h.state.setSysIpAddress(QStringLiteral("198.51.100.10"));
    h.state.setAddressTexts(QStringLiteral("255.255.255.0"), QStringLiteral("198.51.100.1"));
    h.open();
    h.page->Ed_UpgFile->setText(h.file(QStringLiteral("fw.bin"), firmwareImage("2.3.0")));
    h.click("Bt_OK");
    EXPECT_TRUE(h.ui.messages.isEmpty());
    EXPECT_EQ(h.device.logCount(QStringLiteral("set")), 0);
    EXPECT_TRUE(h.page->Bt_OK->isEnabled());
}

} // namespace
