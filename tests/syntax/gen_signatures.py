#!/usr/bin/env python3
"""Random function signatures, mostly well-formed: gen_signatures.py SEED COUNT."""
import random, sys
random.seed(int(sys.argv[1]))
N = int(sys.argv[2])
LT = ["'a", "'static", "'_", "'b"]
def lt(): return random.choice(LT)
def path(d):
    segs = []
    n = random.randint(1,3)
    lead = random.random() < 0.15
    for i in range(n):
        s = random.choice(["Vec","Foo","a","std","Self","self","super","crate","T","Item","r#type","Fn","FnMut"])
        if random.random() < 0.3 and d < 3:
            segs.append(s + generic_args(d+1))
        elif random.random() < 0.08 and d < 3:
            segs.append(s + "::" + generic_args(d+1))
        elif random.random() < 0.1 and d < 3:
            segs.append(s + "(" + ", ".join(ty(d+1) for _ in range(random.randint(0,2))) + (",)" if random.random()<0.2 else ")") + (" -> " + ty(d+1, False) if random.random()<0.5 else ""))
        else:
            segs.append(s)
    p = "::".join(segs)
    if lead: p = "::" + p
    if random.random() < 0.1 and d < 3:
        p = "<" + ty(d+1) + (" as " + path(d+1) if random.random()<0.7 else "") + ">::" + random.choice(["X","Item","f"]) 
    return p
def const_arg(d):
    return random.choice(["3", "-1", "{ N + 1 }", "true", "'c'", "N", "{ 3 }"])
def generic_args(d):
    args = []
    for i in range(random.randint(0,3)):
        r = random.random()
        if r < 0.2: args.append(lt())
        elif r < 0.35: args.append(const_arg(d))
        elif r < 0.5: args.append(random.choice(["Item","Output","Target"]) + " = " + ty(d+1))
        elif r < 0.6: args.append(random.choice(["Item","Output"]) + ": " + bounds(d+1))
        elif r < 0.63: args.append("Item<'a> = " + ty(d+1))
        else: args.append(ty(d+1))
    s = "<" + ", ".join(args) + ("," if args and random.random()<0.2 else "") + ">"
    return s
def bound(d):
    r = random.random()
    if r < 0.15: return lt()
    if r < 0.2: return "?Sized"
    if r < 0.25: return "for<'x> " + path(d+1)
    if r < 0.28: return "(" + path(d+1) + ")"
    if r < 0.3: return "use<'a, T>"
    if r < 0.32: return "async Fn()"
    if r < 0.34: return "(?Sized)"
    return path(d+1)
def bounds(d, plus=True):
    n = random.randint(1,3) if plus else 1
    s = " + ".join(bound(d) for _ in range(n))
    if plus and random.random() < 0.05: s += " +"
    return s
def ty(d=0, plus=True):
    if d > 4: return random.choice(["u8","T","()"])
    r = random.random()
    if r < 0.25: return path(d+1)
    if r < 0.32: return "&" + (lt()+" " if random.random()<0.5 else "") + ("mut " if random.random()<0.3 else "") + ty(d+1, False)
    if r < 0.36: return "*" + random.choice(["const ","mut "]) + ty(d+1, False)
    if r < 0.42: 
        n = random.randint(0,3)
        inner = ", ".join(ty(d+1) for _ in range(n))
        if n == 1 and random.random()<0.5: inner += ","
        return "(" + inner + ")"
    if r < 0.46: return "[" + ty(d+1) + (random.choice(["; 4", "; N", "; { N * 2 }", "; size_of::<u8>()"]) if random.random()<0.6 else "") + "]"
    if r < 0.48: return "!"
    if r < 0.50: return "_"
    if r < 0.58: return "impl " + bounds(d+1, plus)
    if r < 0.66: return "dyn " + bounds(d+1, plus)
    if r < 0.72:
        s = random.choice(["", "for<'a> "]) + random.choice(["", "unsafe "]) + random.choice(["", "extern ", "extern \"C\" "]) + "fn("
        ps = [random.choice(["", "x: ", "_: ", "mut x: ", "&x: ", "&&x: "]) + ty(d+1) for _ in range(random.randint(0,2))]
        s += ", ".join(ps) + ")"
        if random.random()<0.4: s += " -> " + ty(d+1, False)
        return s
    if r < 0.74: return random.choice(["m!()", "m![x]", "m!{x}", "a::m!(1)"])
    return random.choice(["u8","T","String","Self","i32"])
def gparam():
    r = random.random()
    if r < 0.25: return lt()[0:2] + (": " + " + ".join(lt() for _ in range(random.randint(1,2))) if random.random()<0.4 else "")
    if r < 0.4: return "const N: usize" + (" = " + const_arg(0) if random.random()<0.3 else "")
    s = random.choice(["T","U","V"])
    if random.random()<0.6: s += ": " + bounds(1)
    if random.random()<0.2: s += " = " + ty(1)
    if random.random()<0.1: s = "#[cfg(x)] " + s
    return s
def pattern():
    return random.choice(["x","mut x","_","(a, b)","Foo { x, .. }","&(a, b)","ref x","[a, b]","S(x)","a::B","x @ _","&mut y","(a, ..)","Foo { x: y }"])
def param():
    r = random.random()
    if r < 0.08: return random.choice(["self","mut self","&self","&mut self","&'a self","&'a mut self","self: Box<Self>","mut self: Pin<&mut Self>"])
    s = pattern() + ": " + ty(1)
    if random.random()<0.1: s = "#[cfg(x)] " + s
    return s
def sig():
    s = ""
    for q in ["const ","async ","unsafe "]:
        if random.random()<0.25: s += q
    if random.random()<0.15: s += random.choice(["extern ","extern \"C\" "])
    s += "fn " + random.choice(["f","main","r#match","g"])
    if random.random()<0.4:
        s += "<" + ", ".join(gparam() for _ in range(random.randint(0,3))) + ">"
    ps = [param() for _ in range(random.randint(0,3))]
    s += "(" + ", ".join(ps) + ("," if ps and random.random()<0.2 else "") + ")"
    if random.random()<0.6: s += " -> " + ty()
    if random.random()<0.3:
        preds = []
        for _ in range(random.randint(0,3)):
            if random.random()<0.2: preds.append(lt() + ": " + lt())
            else: preds.append(random.choice(["","for<'a> "]) + ty(2, False) + ": " + bounds(1))
        s += " where " + ", ".join(preds) + ("," if random.random()<0.3 else "")
    return s + " {}"
for i in range(N):
    print(sig())
