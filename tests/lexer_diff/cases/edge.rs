// Corners of the scanner.
r#x#y 'a'b b'\'' '\'' 1e_3 1__ 0b1_ 0x1_F 1.0f32.x 0.. 0..=1 $crate '\u{0}' "😀" 'é'x
/* /*/ */ */ a /*/**/*/ b /**/c/***/d
{ /// doc in a group
  x } [ //! inner doc in a bracket
]
x.1.2 x.1e2 1.2.3 1u8.max(2) 1.0e10.abs() 0xABCDEFu64 0o0 0b0 00.0 1_.2 1._2
'a: 'b: 'c
a=b==c!=d<=e>=f<g>h&&i||j<<k>>l+=m-=n*=o/=p%=q^=r&=s|=t<<=u>>=v
..= ... .. . ,; :: : -> => <- # $ ? ~ @
