#!/usr/bin/env python3
"""A second, independent implementation of ARCWEAVE's rules, in Python.

Written from the rules alone, with numpy's 80-bit longdouble for every real
so that each operation rounds as the program's long double does. It covers
whole non-interactive runs (the command line's options, the first segment,
point lines, random-path directives, the bad-line stops) and is used to check
the program's output byte for byte (see compare_with_model.py). It leaves out
the overwrite question and file failures.
"""
# Conventions: a vector is a tuple (x, y, z) of longdoubles; each function
# follows the order of operations the rules give, down to the sign of zero.
import sys, os
import numpy as np
from fractions import Fraction
L = np.longdouble
np.seterr(all='ignore')
ZERO = L(0); ONE = L(1)
E10 = L(10000000000)
EM10 = L("1e-10")
EM10b = L("1.01e-10")
K9 = L("1.000000001")
K1001 = L("1.001")
PI = L("3.14159265358979323846264338327950288")
HALF = L("0.5")
def iszero(x): return x == 0

class Stop(Exception):
    def __init__(self, status): self.status = status

# ---------- vector ----------
def cross(a, b):
    return (a[1]*b[2] - b[1]*a[2], -(a[0]*b[2] - b[0]*a[2]), a[0]*b[1] - b[0]*a[1])
def normalize(v):
    l = np.sqrt(v[0]*v[0] + v[1]*v[1] + v[2]*v[2])
    if l == 0: return v
    return (v[0]/l, v[1]/l, v[2]/l)
def rotX(v, a):
    s = np.sin(a); c = np.cos(a)
    return (v[0], v[1]*c + v[2]*s, -v[1]*s + v[2]*c)
def rotY(v, a):
    s = np.sin(a); c = np.cos(a)
    return (v[0]*c + v[2]*s, v[1], -v[0]*s + v[2]*c)
def add(a, b): return (a[0]+b[0], a[1]+b[1], a[2]+b[2])
def sub(a, b): return (a[0]-b[0], a[1]-b[1], a[2]-b[2])
def scale(v, f): return (v[0]*f, v[1]*f, v[2]*f)
def addS(v, d): return (v[0]+d, v[1]+d, v[2]+d)
def dist(a, b):
    dx = a[0]-b[0]; dy = a[1]-b[1]; dz = a[2]-b[2]
    return np.sqrt(dx*dx + dy*dy + dz*dz)

# ---------- plane frame ----------
def planeAngles(n):
    ax = np.arctan(-n[1]*E10) if iszero(n[2]) else np.arctan(-n[1]/n[2])
    n2 = rotX(n, ax)
    ay = np.arctan(-n2[0]*E10) if iszero(n2[2]) else np.arctan(-n2[0]/n2[2])
    return ax, ay
def toPF(v, ax, ay): return rotY(rotX(v, ax), ay)
def fromPF(v, ax, ay): return rotX(rotY(v, -ay), -ax)
def planeTangent(c, q):
    dx = c[0] - q[0]; dy = c[1] - q[1]
    m = dy/dx if not iszero(dx) else dy*E10
    return (ONE, -ONE/m, ZERO) if not iszero(m) else (ONE, -E10, ZERO)
def circ(q, c, t): return (q[0]-c[0])*t[1] - t[0]*(q[1]-c[1])
def orient(sc, c, q, t):
    e = circ(q, c, t)
    if (sc > 0 and e > 0) or (sc <= 0 and e < 0): return scale(t, L(-1))
    return t

def solve(k1, k2, num_fn):
    # x = num / (1/k2 - 1/k1); slopes whose reciprocals still coincide are
    # pulled apart as equal slopes are, by scaling k1 by 1.000000001 again
    d = ONE/k2 - ONE/k1
    tries = 0
    while iszero(d) and tries < 64:
        k1 = k1*K9; d = ONE/k2 - ONE/k1; tries += 1
    return k1, num_fn(k1) / d

def centreThrough(a, b, c):
    m1 = scale(add(a, b), HALF); m2 = scale(add(b, c), HALF)
    k1 = (a[1]-b[1])/(a[0]-b[0]) if not iszero(a[0]-b[0]) else (a[1]-b[1])*E10
    k2 = (b[1]-c[1])/(b[0]-c[0]) if not iszero(b[0]-c[0]) else (b[1]-c[1])*E10
    if iszero(k1): k1 = EM10
    if iszero(k2): k2 = EM10b
    if k1 == k2: k1 = k1*K9
    k1, x = solve(k1, k2, lambda k1: m2[0]/k2 - m1[0]/k1 + (m2[1]-m1[1]))
    y = (-ONE/k1)*(x - m1[0]) + m1[1]
    return (x, y, a[2])

def fitThrough(p0, p1, p2):
    n = cross(sub(p1, p0), sub(p2, p1))
    ax, ay = planeAngles(n)
    q0, q1, q2 = toPF(p0, ax, ay), toPF(p1, ax, ay), toPF(p2, ax, ay)
    c = centreThrough(q0, q1, q2)
    r = dist(q0, c)
    t0 = planeTangent(c, q0); sc = circ(q0, c, t0)
    o = (q1[0]-q0[0])*(q2[1]-q0[1]) - (q1[1]-q0[1])*(q2[0]-q0[0])
    if not iszero(o) and not iszero(sc) and ((o > 0) == (sc > 0)):
        t0 = scale(t0, L(-1)); sc = -sc
    st = fromPF(t0, ax, ay)
    t2 = orient(sc, c, q2, planeTangent(c, q2))
    return dict(centre=c, r=r, ax=ax, ay=ay, st=st, et=fromPF(t2, ax, ay))

def centreFromT(s, e, t):
    m = scale(add(s, e), HALF)
    k1 = t[1]/t[0] if not iszero(t[0]) else t[1]*E10
    k2 = (s[1]-e[1])/(s[0]-e[0]) if not iszero(s[0]-e[0]) else (s[1]-e[1])*E10
    if iszero(k1): k1 = EM10
    if iszero(k2): k2 = EM10
    if k1 == k2: k1 = k1*K9
    k1, x = solve(k1, k2, lambda k1: m[0]/k2 - s[0]/k1 + (m[1]-s[1]))
    y = (-ONE/k1)*(x - s[0]) + s[1]
    return (x, y, s[2])

def fitFromT(S, E, st):
    n = cross(st, sub(E, S))
    ax, ay = planeAngles(n)
    q0, q1, t = toPF(S, ax, ay), toPF(E, ax, ay), toPF(st, ax, ay)
    c = centreFromT(q0, q1, t)
    r = dist(q0, c)
    sc = circ(q0, c, t)
    t2 = orient(sc, c, q1, planeTangent(c, q1))
    return dict(centre=c, r=r, ax=ax, ay=ay, st=st, et=fromPF(t2, ax, ay))

# ---------- number format ----------
def digits18(x):
    """(digit string of 18, E) correctly rounded ties-to-even from the exact value."""
    f = abs(Fraction(*x.as_integer_ratio()))
    # find E with 10^E <= f < 10^(E+1)
    E = len(str(f.numerator)) - len(str(f.denominator))
    while Fraction(10)**E > f: E -= 1
    while Fraction(10)**(E+1) <= f: E += 1
    scaled = f / (Fraction(10)**(E-17))
    q, r = divmod(scaled.numerator, scaled.denominator)
    twice = 2*r
    if twice > scaled.denominator or (twice == scaled.denominator and q % 2 == 1): q += 1
    if q == 10**18: q //= 10; E += 1
    return str(q), E

def writeNumber(x, width, dec):
    if np.isinf(x): t = "-INF" if x < 0 else "INF"
    elif np.isnan(x): t = "NAN"
    else:
        neg = np.signbit(x)
        if x == 0: d, E = "", 0
        else: d, E = digits18(x)
        if E >= 36:
            t = ("-" if neg else " ") + d[0] + "." + d[1:] + "E" + ("+" if E >= 0 else "-") + "%04d" % abs(E)
            return t.rjust(width)
        n = dec + E + 1
        if n < 0: d = ""
        elif n <= 17 and d:
            if int(d[n]) >= 5:
                if n == 0:
                    d = "1"; E += 1
                else:
                    digs = [int(c) for c in d[:n]]
                    i = n - 1
                    while i >= 0:
                        if digs[i] == 9: digs[i] = 0; i -= 1
                        else: digs[i] += 1; break
                    if i < 0: d = "1"; E += 1
                    else: d = "".join(map(str, digs))
            else:
                d = d[:n]
        # n >= 18 nothing changes
        pos = 0
        def nxt():
            nonlocal pos
            ch = d[pos] if pos < len(d) else "0"; pos += 1; return ch
        t = "-" if neg else ""
        if E < 0: t += "0"
        else: t += "".join(nxt() for _ in range(E+1))
        if dec > 0:
            t += "."
            frac = ""
            if E <= -2: frac += "0" * min(-E-1, dec)
            while len(frac) < dec: frac += nxt()
            t += frac
    return t.rjust(width)
N = lambda v: writeNumber(v, 12, 6)
B = lambda v: writeNumber(v, 6, 3)
V = lambda u: N(u[0]) + "," + N(u[1]) + "," + N(u[2])

# ---------- input ----------
POW = [L("1e%d" % (8*2**j)) for j in range(10)]
P4096 = L("1e4096")
def parseInteger(s):
    if not s: return None
    i = 0; neg = False
    if s[0] in "+-": neg = s[0] == "-"; i = 1
    if i >= len(s): return None
    v = 0
    if s[i] == "$":
        i += 1; st = i
        while i < len(s) and s[i] in "0123456789ABCDEFabcdef":
            v = v*16 + int(s[i], 16)
            if v >= 2**32: return None
            i += 1
        if i == st: return None
    else:
        st = i
        while i < len(s) and s[i] in "0123456789":
            v = v*10 + int(s[i])
            if v > 2147483647: return None
            i += 1
        if i == st: return None
    if i != len(s): return None
    if neg: v = (-v) % 2**32
    if v >= 2**31: v -= 2**32
    return v

def intPrefix(s, i):
    # longest prefix in the integer syntax starting at i
    j = i
    if j < len(s) and s[j] in "+-": j += 1
    if j < len(s) and s[j] == "$":
        j += 1
        while j < len(s) and s[j] in "0123456789ABCDEFabcdef": j += 1
    else:
        while j < len(s) and s[j] in "0123456789": j += 1
    return j

def parseReal(s):
    i = 0
    while i < len(s) and s[i] == " ": i += 1
    if i >= len(s): return None
    neg = False
    if s[i] in "+-": neg = s[i] == "-"; i += 1
    v = ZERO; took = 0; f = 0
    while i < len(s) and s[i] in "0123456789": v = v*L(10) + L(int(s[i])); i += 1; took += 1
    if i < len(s) and s[i] == ".":
        i += 1; took += 1
        while i < len(s) and s[i] in "0123456789": v = v*L(10) + L(int(s[i])); i += 1; f += 1
    if took == 0: return None
    x = 0
    if i < len(s) and s[i] in "Ee":
        i += 1
        j = intPrefix(s, i)
        xv = parseInteger(s[i:j])
        if xv is None or xv < -4998 or xv > 4998: return None
        x = xv; i = j
    if i != len(s): return None
    e = x - f
    if e > 4096: v = v*P4096; e -= 4096
    if e < -4096: v = v/P4096; e += 4096
    a = abs(e); p = L(10**(a % 8)); q = a // 8; j = 0
    while q:
        if q & 1: p = p*POW[j]
        q >>= 1; j += 1
    v = v*p if e >= 0 else v/p
    if neg: v = -v
    if not np.isfinite(v): return None
    return v

class Input:
    def __init__(self, data):
        z = data.find(b"\x1a")
        self.d = data if z < 0 else data[:z]; self.p = 0
    def end(self): return self.p >= len(self.d)
    def peek(self): return self.d[self.p] if self.p < len(self.d) else -1
    def skipLine(self):
        while self.p < len(self.d):
            c = self.d[self.p]; self.p += 1
            if c == 10: return
            if c == 13:
                if self.p < len(self.d) and self.d[self.p] == 10: self.p += 1
                return
    def readLine(self):
        st = self.p
        while self.p < len(self.d) and self.d[self.p] not in (10, 13): self.p += 1
        text = self.d[st:self.p][:255]
        self.skipLine()
        return text

def tokens(text):
    out = []; i = 0
    while len(out) < 3:
        while i < len(text) and text[i] in " ,": i += 1
        j = i
        while j < len(text) and text[j] not in " ,": j += 1
        out.append(text[i:j]); i = j
    return out

def readPointLine(inp):
    if inp.end(): return False, (ZERO, ZERO, ZERO), ""
    text = inp.readLine().decode("latin-1")
    ok = True; pt = []
    for tok in tokens(text):
        v = parseReal(tok) if tok else None
        if v is None: ok = False; v = ZERO
        pt.append(v)
    return ok, tuple(pt), text

# ---------- random ----------
class Rng: state = 0
def randomUnit():
    Rng.state = (Rng.state * 134775813 + 1) % 2**32
    s = Rng.state - 2**32 if Rng.state >= 2**31 else Rng.state
    return L(abs(s)) * L(2.0**-31)
def draw(c1, c2):
    return tuple(randomUnit() * (c2[i] - c1[i]) + c1[i] for i in range(3))
def randomPointNear(c1, c2, q, lim):
    cand = draw(c1, c2)
    lo = addS(c1, -lim); hi = addS(c2, lim)
    if not all(q[i] > lo[i] for i in range(3)) or not all(q[i] < hi[i] for i in range(3)): return cand
    # The 10000 tested candidates and the untested last one, all at once: the
    # same draws and the same longdouble arithmetic, element by element.
    states = (LCG_A * np.uint64(Rng.state) + LCG_C) % np.uint64(2**32)
    signed = states.astype(np.int64)
    signed[signed >= 2**31] -= 2**32
    r = np.abs(signed).astype(L) * L(2.0**-31)
    xyz = [r[i::3] * (c2[i] - c1[i]) + c1[i] for i in range(3)]
    dx = xyz[0] - q[0]; dy = xyz[1] - q[1]; dz = xyz[2] - q[2]
    near = np.nonzero(np.sqrt(dx*dx + dy*dy + dz*dz)[:10000] <= lim)[0]
    k = int(near[0]) if len(near) else 10000
    Rng.state = int(states[3*k + 2])
    return (xyz[0][k], xyz[1][k], xyz[2][k])

def _lcg_tables(n):
    """s_k = A_k * s_0 + C_k (mod 2^32) for k = 1 .. n."""
    a, c = 134775813, 1
    A, C = [], []
    ak, ck = 1, 0
    for _ in range(n):
        ak = ak * a % 2**32; ck = (ck * a + c) % 2**32
        A.append(ak); C.append(ck)
    return np.array(A, dtype=np.uint64), np.array(C, dtype=np.uint64)
LCG_A, LCG_C = _lcg_tables(3 * 10001)

def readField(inp, maxlen):
    while not inp.end() and inp.peek() <= 32: inp.p += 1
    if inp.end(): return None  # missing: reads as 0
    st = inp.p
    while not inp.end() and inp.peek() > 32: inp.p += 1
    return inp.d[st:inp.p][:maxlen].decode("latin-1")

# ---------- program ----------
class Out:
    def __init__(self): self.t = []
    def w(self, s): self.t.append(s)
    def line(self, s=""): self.t.append(s + "\r\n")
    def text(self): return "".join(self.t)

def run(args, data):
    con = Out(); sc = Out()
    opts = dict(t=False, p=False, c=False, n="Torus_Patch")
    # simple command line (the cases this model is used for)
    i = 0
    while i < len(args) and len(args[i]) > 1 and args[i][0] in "-/":
        l = args[i][1].upper()
        if l == "T": opts["t"] = True
        elif l == "P": opts["p"] = True
        elif l == "C": opts["c"] = True
        elif l == "N": opts["n"] = args[i+1][:40]; i += 1
        i += 1
    name = opts["n"]
    inp = Input(data)
    pts = []
    st = {"cur": None, "stan": None}
    def echo(label, p): con.line(label + " x:" + N(p[0]) + " y:" + N(p[1]) + " z:" + N(p[2]))
    def emit(arc, S, E, cyl):
        ch = sub(E, S); t = arc["st"]
        minor = (ch[0]*t[0] + ch[1]*t[1] + ch[2]*t[2]) < 0
        r = arc["r"]; b = r*K1001; nb = (-r)*K1001
        sc.line("    object{"); sc.line("      torus{ " + N(r) + ", Minor_Radius}"); sc.line("      rotate x*90")
        sc.line("      bounded_by{"); sc.line("        box{")
        sc.line("          <" + B(nb) + "-Minor_Radius, " + B(nb) + "-Minor_Radius, -Minor_Radius*1.001>")
        sc.line("          <" + B(b) + "+Minor_Radius, " + B(b) + "+Minor_Radius, Minor_Radius*1.001>")
        sc.line("        }"); sc.line("      }")
        sc.line("      translate< " + V(arc["centre"]) + ">")
        sc.line("      rotate y*(" + N((-arc["ay"])*L(180)/PI) + ")")
        sc.line("      rotate x*(" + N(arc["ax"]*L(180)/PI) + ")")
        sc.line("      texture{" + name + "_Texture}"); sc.line("      clipped_by{")
        sc.line("        intersection{" if minor else "        union{")
        sc.line("          plane{ <" + V(t) + "> 0"); sc.line("            translate <" + V(S) + ">}")
        sc.line("          plane{ <" + V(arc["et"]) + "> 0"); sc.line("            translate <" + V(E) + ">}")
        sc.line("        }"); sc.line("      }"); sc.line("    }")
        if opts["c"]:
            s = normalize(t); e = normalize(arc["et"])
            for (P, d, tex, ind) in ((cyl, s, "In", "      "), (E, e, "Out", "        ")):
                sc.line("    object{"); sc.line("      cylinder{")
                sc.line("        <" + V(P) + ">"); sc.line("        <" + V(P) + "> +")
                sc.line("          (<" + V(d) + "> * Tangent_Length)")
                sc.line(ind + "Tangent_Radius"); sc.line(ind + "texture{Tangent_Texture_" + tex + "}")
                sc.line("      }"); sc.line("    }")
        st["cur"] = E; st["stan"] = scale(arc["et"], L(-1))
    def badstop(msg):
        con.line(msg); raise Stop(1)
    try:
        con.line("Joining points:")
        P = []
        for k in range(3):
            while True:
                ok, p, txt = readPointLine(inp)
                if ok: break
                if inp.end(): badstop("ERROR: fewer than three control points.")
            P.append(p)
        if opts["t"]:
            pts += [P[1], P[2]]
            echo("Initial tangent control point: ", P[0]); echo("Initial tangent at: ", P[1]); echo("Initial control point", P[2])
            arc = fitFromT(P[1], P[2], sub(P[0], P[1])); S, E = P[1], P[2]
        else:
            pts += P
            for p in P: echo("Initial control point", p)
            arc = fitThrough(*P); S, E = P[0], P[2]
        sc.line("/*" + "-"*71 + "\\"); sc.line("|  This file was generated by ARCWEAVE v1.0" + " "*30 + "|"); sc.line("\\" + "-"*71 + "*/")
        sc.line(); sc.line("#declare Minor_Radius=0.05;"); sc.line("#declare " + name + "_Texture=texture{pigment{Green}}"); sc.line()
        if opts["p"]:
            sc.line("#declare Point_Radius=0.1;"); sc.line("#declare Point_Texture=texture{pigment{White}}"); sc.line()
        if opts["c"]:
            for l in ["#declare Tangent_Radius=0.05;", "#declare Tangent_Length=1;", "#declare Tangent_Texture_In=", "  texture{", "    pigment{Red}", "  }",
                      "#declare Tangent_Texture_Out=", "  texture{", "    pigment{Blue}", "  }", ""]: sc.line(l)
        sc.line("#declare " + name + " ="); sc.line("  union{")
        emit(arc, S, E, P[0])
        while not inp.end():
            ok, p, txt = readPointLine(inp)
            if ok:
                pts.append(p); echo("Control point: ", p)
                a = fitFromT(st["cur"], p, st["stan"]); emit(a, st["cur"], p, st["cur"])
            elif txt and txt[0] in "Rr":
                f = [readField(inp, 32), readField(inp, 32), readField(inp, 64)]
                inp.skipLine()
                f += [readField(inp, 64) for _ in range(3)]; inp.skipLine()
                f += [readField(inp, 64) for _ in range(3)]; inp.skipLine()
                vals = []; bad = False
                for k, fld in enumerate(f):
                    if fld is None: vals.append(0 if k < 2 else ZERO); continue
                    v = parseInteger(fld) if k < 2 else parseReal(fld)
                    if v is None: bad = True; v = 0
                    vals.append(v)
                if bad or f[0] is None or not (1 <= vals[0] <= 32767):
                    badstop("ERROR: unable to parse random path directive.")
                count, seed, maxr = vals[0], vals[1], vals[2]
                c1 = tuple(vals[3:6]); c2 = tuple(vals[6:9])
                Rng.state = seed % 2**32
                for _ in range(count):
                    tries = 0
                    while True:
                        tries += 1
                        if tries % 10 == 0: con.w(".")
                        cand = randomPointNear(c1, c2, st["cur"], maxr*L(2))
                        a = fitFromT(st["cur"], cand, st["stan"])
                        if a["r"] < maxr or tries > 500: break
                    if not (a["r"] < maxr):
                        con.line(); con.line("WARNING: Unable to meet maximum radius specification.")
                        con.line("         Radius used: " + N(a["r"]))
                    pts.append(cand); echo("Random control point: ", cand)
                    emit(a, st["cur"], cand, st["cur"])
            elif txt.strip(" ,") != "":
                badstop("ERROR: unable to parse input line.")
        sc.line("  }"); sc.line()
        if opts["p"]:
            sc.line("#declare Points ="); sc.line("  union{")
            for p in pts:
                sc.line("   sphere{ <" + N(p[0]) + ", " + N(p[1]) + ", " + N(p[2]) + "> Point_Radius")
                sc.line("     texture{Point_Texture}"); sc.line("   }")
            sc.line("  }")
        con.line(); con.line("Patch file written successfully."); con.line("Thanks for using ARCWEAVE!")
        status = 0
    except Stop as s:
        status = s.status
    return con.text(), sc.text(), status

if __name__ == "__main__":
    # Like the program: options, the input file, the scene file; no question asked.
    args = sys.argv[1:]
    data = open(args[-2], "rb").read()
    c, s, st = run(args, data)
    sys.stdout.buffer.write(c.encode("latin-1")); sys.stdout.flush()
    open(args[-1], "w", newline="", encoding="latin-1").write(s)
    sys.exit(st)
