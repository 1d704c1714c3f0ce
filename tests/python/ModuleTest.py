"""The Python module zelvox against a virtual register: attributes and calls,
errors with their code and text, the Python types of the driver's types."""

import datetime
import subprocess
import sys
import threading
import unittest

import zelvox

EMULATOR = sys.argv.pop(1) if len(sys.argv) > 1 else "zelvox-emu"


def start_emulator():
    """zelvox-emu on a free TCP port: (process, port)."""
    emu = subprocess.Popen([EMULATOR, "--tcp", "0"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    # An emulator that never gets ready is killed, which ends the reading.
    watchdog = threading.Timer(30, emu.kill)
    watchdog.start()
    port, seen = None, []
    try:
        for line in emu.stdout:
            seen.append(line)
            if line.startswith("tcp 127.0.0.1:"):
                port = int(line.strip().rsplit(":", 1)[1])
            if line.startswith("ready"):
                return emu, port
    finally:
        watchdog.cancel()
    emu.kill()
    emu.wait()
    raise RuntimeError("zelvox-emu did not start: " + "".join(seen))


class ModuleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.emu, cls.port = start_emulator()

    @classmethod
    def tearDownClass(cls):
        cls.emu.kill()
        cls.emu.wait()
        cls.emu.stdout.close()

    def connected(self):
        d = zelvox.Driver()
        d.ConnectionType = 6
        d.IPAddress = "127.0.0.1"
        d.TCPPort = self.port
        d.Timeout = 5000
        self.addCleanup(d.close)
        return d

    def test_reads_the_registers_status(self):
        d = self.connected()
        self.assertEqual(d.GetECRStatus(), 0)
        self.assertIsInstance(d.ECRMode, int)
        self.assertTrue(d.ECRModeDescription)
        self.assertEqual(d.ResultCode, 0)
        self.assertEqual(zelvox.version(), d.DriverVersion)

    def test_failed_calls_raise_their_code_and_text(self):
        d = zelvox.Driver()
        with self.assertRaises(zelvox.Error) as unknown:
            d.call("NoSuchMethod")
        self.assertEqual(unknown.exception.code, -13)
        self.assertIn("NoSuchMethod", unknown.exception.text)
        d.ConnectionType, d.IPAddress, d.TCPPort = 6, "127.0.0.1", 1  # nothing listens there
        with self.assertRaises(zelvox.Error) as refused:
            d.GetECRStatus()
        self.assertLess(refused.exception.code, 0)
        self.assertIn("127.0.0.1:1", refused.exception.text)
        d.close()
        with self.assertRaises(zelvox.Error):
            d.ComNumber

    def test_refused_property_access(self):
        d = zelvox.Driver()
        self.addCleanup(d.close)
        for name, value, code in [("DriverVersion", "1.0", -1002), ("ComNumber", "five", -1002)]:
            with self.subTest(name=name):
                with self.assertRaises(zelvox.Error) as e:
                    setattr(d, name, value)
                self.assertEqual(e.exception.code, code)
                self.assertTrue(e.exception.text)
        with self.assertRaises(AttributeError):
            d.NoSuchProperty = 1
        with self.assertRaises(AttributeError):
            d.NoSuchProperty

    def test_values_keep_their_python_types(self):
        d = zelvox.Driver()
        self.addCleanup(d.close)
        when = datetime.datetime(2026, 12, 13, 21, 30, 15)
        for name, value in [("ComNumber", 7), ("CutType", True), ("Price", 12.5),
                            ("StringForPrinting", "Сумма ≥ 1 €"), ("Date", when)]:
            with self.subTest(name=name):
                setattr(d, name, value)
                got = getattr(d, name)
                self.assertIs(type(got), type(value))
                if isinstance(value, datetime.datetime):
                    self.assertLess(abs(got - value), datetime.timedelta(seconds=1))
                else:
                    self.assertEqual(got, value)


if __name__ == "__main__":
    unittest.main()
