// The fiscal life's documents found and their receipt's code read (after the
// receipts of ReceiptsSteps.cpp, before the closing of FnSteps.cpp).
// Documents read back as TLV records: a receipt's records one by one, 8 after
// the last, and a number the storage does not hold. The archive read and
// saved; tickets while the OFD has not confirmed anything, then after it did.
// The receipt database after the fiscal life.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const TSteps kLifeDocumentSteps = {
    {"FNFindDocument", {{"DocumentNumber", "1"}}, 0,
     {{"DocumentType", "1"}, {"DocumentNumber", "1"}, {"FiscalSignAsString", "*"}}},
    {"FNFindDocument", {{"DocumentNumber", "99"}}, 8, {}},
    {"FNReadFiscalBarcode", {{"DocumentNumber", "3"}}, 0, {{"BarCode", "~&s=201.00&fn=9999078900001234&i=3&"}}},
    {"FNReadFiscalBarcode", {{"DocumentNumber", "1"}}, 8, {}},  // a registration has none
    {"FNGetInfoExchangeStatus", {}, 0, {{"MessageCount", "*"}}},
};

const TSteps kFnDocumentsSteps = {
    {"FNReadFiscalDocumentTLV", {}, 2, {}},  // no read started
    {"FNBeginRegistrationReport", {{"ReportTypeInt", "0"}}, 0, {}},
    {"FNBuildRegistrationReport",
     {{"INN", "7707083893"}, {"KKTRegistrationNumber", "0000000001012345"}, {"TaxType", "1"}, {"WorkMode", "0"}},
     0, {}},
    {"FNRequestFiscalDocumentTLV", {{"DocumentNumber", "1"}}, 0, {{"DocumentType", "1"}}},
    {"FNReadFiscalDocumentTLV", {}, 0, {{"TLVData", "10 04 04 00 01 00 00 00"}}},  // 1040: document 1
    {"FNRequestFiscalDocumentTLV", {{"DocumentNumber", "9"}}, 8, {}},
    // as text: by number, and the first registration
    {"FNGetDocumentAsString", {{"RequestDocumentType", "0"}, {"DocumentNumber", "1"}, {"ShowTagNumber", "1"}}, 0,
     {{"StringForPrinting", "~(1018) ИНН пользователя: 7707083893"}}},
    {"FNGetDocumentAsString", {{"RequestDocumentType", "1"}, {"RegistrationNumber", "1"}, {"ShowTagNumber", "0"}}, 0,
     {{"StringForPrinting", "~Рег. номер ККТ: 0000000001012345"}}},
    {"FNGetDocumentAsString", {{"RequestDocumentType", "0"}, {"DocumentNumber", "9"}}, 8, {{"StringForPrinting", ""}}},
    {"FNRequestRegistrationTLV", {{"RegistrationNumber", "1"}, {"TagNumber", "1062"}}, 0,
     {{"TLVData", "26 04 01 00 01"}}},  // 1062: the tax system
    {"FNRequestRegistrationTLV", {{"RegistrationNumber", "1"}, {"TagNumber", "1008"}}, 8, {}},
    {"FNPrintDocument", {{"RequestDocumentType", "0"}, {"DocumentNumber", "1"}, {"ShowTagNumber", "0"}}, 0,
     {{"@Tape", "~: 0"}, {"StringForPrinting", "~Номер ФД: 1\n"}}},
    // the archive: nothing to save before a read, no item before the archive is opened
    {"FNSaveArchive", {{"FileName", "{dir}/arc.crpt"}, {"FNArchiveType", "0"}}, -8, {}},
    {"FNReadArchiveItem", {{"DocumentNumber", "1"}}, 2, {}},
    {"FNBeginReadArchive", {}, 0, {{"DocumentCount", "1"}}},
    {"FNReadArchiveItem", {{"DocumentNumber", "1"}}, 0, {{"DocumentType", "1"}, {"OFDTicketReceived", "0"}}},
    {"FNReadArchiveItem", {{"DocumentNumber", "2"}}, 8, {}},
    {"FNSaveArchive", {{"FileName", "{dir}/arc.crpt"}, {"FNArchiveType", "0"}, {"MarkingOnly", "0"}}, 0, {}},
    {"FNSaveArchive", {{"FileName", "{dir}/arc.txt"}, {"FNArchiveType", "2"}}, -6, {}},
    {"FNSaveArchive", {{"FileName", "{dir}/none/arc.txt"}, {"FNArchiveType", "1"}}, -8, {}},
    {"FNSaveArchive", {{"FileName", "{dir}/arc.txt"}, {"FNArchiveType", "1"}}, 0, {}},
    {"FNGetUnconfirmedDocCount", {}, 0, {{"DocumentCount", "*"}}},
    // the OFD has confirmed nothing yet
    {"FNGetOFDTicketByDocNumber", {{"DocumentNumber", "1"}}, 8, {}},
    {"FNPrintOperatorConfirm", {{"DocumentNumber", "1"}}, 8, {}},
};

const TSteps kOfdTicketSteps = {
    {"FNGetOFDTicketByDocNumber", {{"DocumentNumber", "1"}}, 0, {{"DocumentNumber", "1"}, {"FiscalSignOFD", "*"}}},
    {"FNPrintOperatorConfirm", {{"DocumentNumber", "1"}}, 0, {{"@Tape", "~ФН 99"}}},
    {"FNGetOFDTicketByDocNumber", {{"DocumentNumber", "7"}}, 8, {}},
    {"FNBeginReadArchive", {}, 0, {}},
    {"FNReadArchiveItem", {{"DocumentNumber", "1"}}, 0, {{"OFDTicketReceived", "1"}}},
};

// After the fiscal life's steps: the receipts it closed are in the receipt
// database under the test's folder.
const TSteps kReceiptDbSteps = {
    {"DBFindDocument", {{"DBFilePath", "{dir}/none"}, {"SerialNumber", ""}, {"DocumentNumber", "1"}}, -42, {}},
    {"DBQueryDocumentsInSession", {{"DBFilePath", "{dir}/receipts"}, {"SessionNumber", "1"}}, 0, {}},
    {"DBGetNextDocument", {}, 0, {{"DBDocType", "5"}, {"SessionNumber", "1"}}},
    {"DBGetNextDocument", {}, 0, {{"DBDocType", "1"}, {"StringForPrinting", "~Товар"}, {"FiscalSignAsString", "*"}}},
    {"DBPrintNextDocument", {}, -41, {}},
    {"DBFindDocument", {{"DocumentNumber", "3"}}, 0, {{"DBDocType", "1"}, {"Summ1", "201"}}},
    {"DBPrintDocument", {{"DocumentNumber", "3"}}, 0, {{"@Tape", "~ФД 3 ФП"}}},
    {"DBFindDocument", {{"DocumentNumber", "999"}}, -43, {}},
};

const std::vector<const TSteps*> kFnDocumentsTables = {&kLifeDocumentSteps, &kFnDocumentsSteps, &kOfdTicketSteps,
                                                       &kReceiptDbSteps};

}  // namespace zel::steps
