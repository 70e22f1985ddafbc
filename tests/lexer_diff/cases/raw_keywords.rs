// Every reserved word but the path segment keywords as a raw identifier and
// lifetime, and the weak keywords, which need no `r#`.
r#abstract r#as r#async r#await r#become r#box r#break r#const r#continue r#do r#dyn r#else r#enum
r#extern r#false r#final r#fn r#for r#if r#impl r#in r#let r#loop r#macro r#match r#mod r#move r#mut
r#override r#priv r#pub r#ref r#return r#static r#struct r#trait r#true r#try r#type r#typeof r#unsafe
r#unsized r#use r#virtual r#where r#while r#yield r#gen r#union r#raw r#safe r#macro_rules
'r#abstract 'r#as 'r#async 'r#dyn 'r#fn 'r#let 'r#static 'r#yield 'r#gen
union raw safe macro_rules gen
