// Documents read back as TLV records: a receipt's records one by one, 8 after
// the last, and a number the storage does not hold. The archive read and
// saved; tickets while the OFD has not confirmed anything, then after it did.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const std::vector<Step> kFnDocumentsSteps = {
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
    // the OFD has confirmed nothing yet
    {"FNGetOFDTicketByDocNumber", {{"DocumentNumber", "1"}}, 8, {}},
    {"FNPrintOperatorConfirm", {{"DocumentNumber", "1"}}, 8, {}},
};

const std::vector<Step> kOfdTicketSteps = {
    {"FNGetOFDTicketByDocNumber", {{"DocumentNumber", "1"}}, 0, {{"DocumentNumber", "1"}, {"FiscalSignOFD", "*"}}},
    {"FNPrintOperatorConfirm", {{"DocumentNumber", "1"}}, 0, {{"@Tape", "~ФН 99"}}},
    {"FNGetOFDTicketByDocNumber", {{"DocumentNumber", "7"}}, 8, {}},
    {"FNBeginReadArchive", {}, 0, {}},
    {"FNReadArchiveItem", {{"DocumentNumber", "1"}}, 0, {{"OFDTicketReceived", "1"}}},
};

}  // namespace zel::steps
