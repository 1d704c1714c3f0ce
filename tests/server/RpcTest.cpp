// JSON-RPC request decoding and the session's answers.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "server/core/Rpc.h"
#include "server/core/Zelserv.h"
#include "tests/server/FakeDevice.h"

namespace zel {
namespace {

// An invalid document, or one whose top level is not an object, gives an empty object. ErrorCode
// then reads 0.
QJsonObject Parse(const std::string& line) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
}

int ErrorCode(const std::string& line) {
  return Parse(line).value("error").toObject().value("code").toInt();
}

TEST(RpcTest, DecoderChecksEnvelopeMethodAndParameterTypes) {
  // The table fixes several rules. params may be an array or an object of named members, and the
  // call counts as written. Integers must be whole and in range, so 3.5 and 3e12 fail. Extra
  // elements or members are refused. Method names are case-sensitive. jsonrpc must be "2.0", and
  // an id may not be an array.
  const struct {
    const char* line;
    int error;  // 0: decodes into a call
  } cases[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"OpenPort","params":[3,2,100]})", 0},
      {R"({"jsonrpc":"2.0","id":"a","method":"OpenPort","params":{"PortNumber":3,"BaudRate":2,"Timeout":100}})", 0},
      {R"({"jsonrpc":"2.0","id":1,"method":"ClosePort"})", 0},
      {R"({"jsonrpc":"2.0","id":1,"method":"ProtocolType","params":[2]})", 0},
      {R"({"jsonrpc":"2.0","id":1,"method":"ProtocolType","params":[]})", 0},
      {R"({"jsonrpc":"2.0","id":1,"method":"SendData","params":[1000,"fc"]})", 0},
      {R"({"jsonrpc":"2.0","id":1,"method":"OpenPort","params":[3,2]})", kRpcInvalidParams},
      {R"({"jsonrpc":"2.0","id":1,"method":"OpenPort","params":[3,2,100,4]})", kRpcInvalidParams},
      {R"({"jsonrpc":"2.0","id":1,"method":"OpenPort","params":["3",2,100]})", kRpcInvalidParams},
      {R"({"jsonrpc":"2.0","id":1,"method":"OpenPort","params":[3.5,2,100]})", kRpcInvalidParams},
      {R"({"jsonrpc":"2.0","id":1,"method":"OpenPort","params":[3e12,2,100]})", kRpcInvalidParams},
      {R"({"jsonrpc":"2.0","id":1,"method":"OpenPort","params":{"PortNumber":3,"BaudRate":2,"Timeout":1,"X":0}})", kRpcInvalidParams},
      {R"({"jsonrpc":"2.0","id":1,"method":"SendData","params":[1000,16]})", kRpcInvalidParams},
      {R"({"jsonrpc":"2.0","id":1,"method":"ClosePort","params":7})", kRpcInvalidParams},
      {R"({"jsonrpc":"2.0","id":1,"method":"Format"})", kRpcMethodNotFound},
      {R"({"jsonrpc":"2.0","id":1,"method":"openport","params":[3,2,100]})", kRpcMethodNotFound},
      {R"({"jsonrpc":"1.0","id":1,"method":"ClosePort"})", kRpcInvalidRequest},
      {R"({"id":1,"method":"ClosePort"})", kRpcInvalidRequest},
      {R"({"jsonrpc":"2.0","id":[1],"method":"ClosePort"})", kRpcInvalidRequest},
      {R"({"jsonrpc":"2.0","id":1,"method":5})", kRpcInvalidRequest},
      {R"("ClosePort")", kRpcInvalidRequest},
      {R"([])", kRpcInvalidRequest},
      {R"({"jsonrpc":"2.0",)", kRpcParseError},
      {"\x01\xff\xfe garbage", kRpcParseError},
  };
  for (const auto& c : cases) {
    const TRpcRequest request = RpcDecode(c.line);
    int error = 0;
    // Errors about the envelope or the parse sit on the request itself. An error in a single call
    // sits on that call's entry. Zero means the line decoded into a call.
    if (request.Error)
      error = request.Error->toObject().value("error").toObject().value("code").toInt();
    else if (request.Calls.at(0).Error)
      error = request.Calls[0].Error->toObject().value("error").toObject().value("code").toInt();
    EXPECT_EQ(error, c.error) << c.line;
  }
}

TEST(RpcTest, SessionAnswersWithResultsOutValuesAndEchoedIds) {
  test::TFakeFactory fakes;
  TZelserv server;
  TRpcSession session(server);
  // The string id comes back unchanged. Answer members appear in sorted key order: id, jsonrpc,
  // result.
  EXPECT_EQ(session.Handle(R"({"jsonrpc":"2.0","id":"x","method":"Connect","params":[12,"app","pc"]})"),
            R"({"id":"x","jsonrpc":"2.0","result":0})");
  EXPECT_EQ(session.Handle(R"({"jsonrpc":"2.0","id":2,"method":"OpenPort","params":[3,2,100]})"),
            R"({"id":2,"jsonrpc":"2.0","result":0})");
  const QJsonObject send =
      Parse(session.Handle(R"({"jsonrpc":"2.0","id":3,"method":"SendData","params":[1000,"FC01"]})"));
  // SendData answers with an object that holds the returned data as lowercase hex and a
  // ResultCode.
  EXPECT_EQ(send.value("result").toObject().value("retval").toString(), "fc0001");
  EXPECT_EQ(send.value("result").toObject().value("ResultCode").toInt(), 0);
  const QJsonObject bad =
      Parse(session.Handle(R"({"jsonrpc":"2.0","id":4,"method":"SendData","params":[1000,"zz"]})"));
  // Data that is not hex is a device-level failure reported inside result, with ResultCode -8, not
  // a JSON-RPC error.
  EXPECT_EQ(bad.value("result").toObject().value("ResultCode").toInt(), -8);
  // Asked right after that call, ResultDescription gives the text for its -8.
  EXPECT_EQ(Parse(session.Handle(R"({"jsonrpc":"2.0","id":5,"method":"ResultDescription"})"))
                .value("result").toString(), "Неверный формат данных");
  EXPECT_EQ(Parse(session.Handle(R"({"jsonrpc":"2.0","id":6,"method":"FileVersion"})")).value("result").toString(),
            ZEL_VERSION);
  // Notifications run but get no answer; a batch gets one array.
  EXPECT_EQ(session.Handle(R"({"jsonrpc":"2.0","method":"ProtocolType","params":[1]})"), "");
  EXPECT_EQ(server.ProtocolType(), 1);
  EXPECT_EQ(session.Handle(R"({"jsonrpc":"2.0","method":"Nope"})"), "");
  // In a batch, calls without an id drop out and each call with an id keeps its place. The bare 5
  // gets Invalid Request with a null id, because no id can be read from it.
  EXPECT_EQ(session.Handle(R"([{"jsonrpc":"2.0","id":7,"method":"ProtocolType"},)"
                           R"({"jsonrpc":"2.0","method":"ClosePort"},)"
                           R"({"jsonrpc":"2.0","id":8,"method":"Nope"}, 5])"),
            R"([{"id":7,"jsonrpc":"2.0","result":1},)"
            R"({"error":{"code":-32601,"message":"Method not found"},"id":8,"jsonrpc":"2.0"},)"
            R"({"error":{"code":-32600,"message":"Invalid Request"},"id":null,"jsonrpc":"2.0"}])");
  EXPECT_EQ(ErrorCode(session.Handle("not json")), kRpcParseError);
}

// An exchange's answer, which the session writes without the JSON writer, is
// the text that writer gives, whatever the id and the outcome.
TEST(RpcTest, ExchangeAnswerIsTheGenericWritersText) {
  test::TFakeFactory fakes;
  TZelserv server;
  TRpcSession session(server);
  session.Handle(R"({"jsonrpc":"2.0","id":1,"method":"OpenPort","params":[3,2,100]})");
  // The ids test exact number spelling. 9007199254740991 is 2^53-1, 9007199254740993 is 2^53+1 and
  // cannot be held as a double, and -4503599627370497 is -(2^52+1). Exponent forms, fractions, a
  // string and null are also covered.
  for (const char* id : {"3", "0", "-7", "2.0", "1e3", "-4503599627370497", "9007199254740991", "9007199254740993",
                         "1e300", "1.5", "\"x\"", "null"})
    for (const char* data : {"FC01", "zz"}) {
      const std::string request =
          std::string(R"({"jsonrpc":"2.0","id":)") + id + R"(,"method":"SendData","params":[1000,")" + data + "\"]}";
      const std::string single = session.Handle(request);
      // An answer inside a batch is written by the generic writer. Once it is unwrapped from its
      // array, it must match the single answer character for character, for the good data and the
      // bad data alike.
      EXPECT_EQ("[" + single + "]", session.Handle("[" + request + "]")) << request;  // a batch: the generic writer
    }
  // A SendData call without an id gets no answer either.
  EXPECT_EQ(session.Handle(R"({"jsonrpc":"2.0","method":"SendData","params":[1000,"FC01"]})"), "");
}

}  // namespace
}  // namespace zel
