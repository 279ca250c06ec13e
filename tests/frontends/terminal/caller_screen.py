"""The caller's side of a door: an ANSI-BBS terminal of 80x25 cells that takes
the door's bytes (code page 437 and ANSI sequences) and fails on anything else."""
import re

COLUMNS, ROWS = 80, 25
CSI = re.compile(rb'\x1b\[([0-9;?]*)([@-~])')


class BadOutput(Exception):
    pass


class CallerScreen:
    def __init__(self):
        self.chars = [[0x20] * COLUMNS for _ in range(ROWS)]
        self.row = self.col = 0
        self.pending = b''
        self.cursor_shown = True

    def feed(self, data):
        data = self.pending + data
        self.pending = b''
        i = 0
        while i < len(data):
            c = data[i]
            if c == 0x1B:
                m = CSI.match(data, i)
                if not m:
                    if len(data) - i < 32 and re.fullmatch(rb'\x1b(\[[0-9;?]*)?', data[i:]):
                        self.pending = data[i:]  # the rest comes with the next read
                        return
                    raise BadOutput('not an ANSI sequence at %r' % data[i:i + 12])
                self.sequence(m.group(1).decode(), chr(m.group(2)[0]))
                i = m.end()
            elif c == 0x0D:
                self.col = 0
                i += 1
            elif c == 0x0A:
                self.row = min(self.row + 1, ROWS - 1)
                i += 1
            elif c < 0x20 or c == 0x7F:
                raise BadOutput('control byte %02Xh' % c)
            else:
                if self.col < COLUMNS:
                    self.chars[self.row][self.col] = c
                self.col += 1
                i += 1

    def sequence(self, params, final):
        numbers = [int(p) if p else 0 for p in params.lstrip('?').split(';')] if params.lstrip('?') else []
        if final == 'H':
            self.row = (numbers[0] if numbers else 1) - 1
            self.col = (numbers[1] if len(numbers) > 1 else 1) - 1
        elif final == 'C':
            self.col += numbers[0] if numbers else 1
        elif final == 'J':
            if numbers != [2]:
                raise BadOutput('ESC[%sJ' % params)
            self.chars = [[0x20] * COLUMNS for _ in range(ROWS)]
        elif final == 'm':
            for n in numbers:
                if not (n in (0, 1) or 30 <= n <= 37 or 40 <= n <= 47):
                    raise BadOutput('SGR %d is not one of the 16 colours' % n)
        elif final in 'hl' and params == '?25':
            self.cursor_shown = final == 'h'
        else:
            raise BadOutput('ESC[%s%s' % (params, final))

    def text(self, row):
        """Row `row` (0-based) as text, decoded from code page 437."""
        return bytes(self.chars[row]).decode('cp437')

    def shows(self, needle):
        return any(needle in self.text(r) for r in range(ROWS))
